#pragma once

#include <string_view>

#include "json/value.h"
#include "utils/http.h"

// The calls to the maker's account service. Each gives the service's reply unread: judging its
// `code` is up to the page.

namespace kivo {

Result<json::Value> auth_get_web_login_url(http::ServiceTimeLimits& limits);
Result<json::Value> auth_poll_token(http::ServiceTimeLimits& limits, std::string_view client_nonce);
Result<json::Value> auth_check_login(http::ServiceTimeLimits& limits, std::string_view token);
Result<json::Value> auth_get_user_info(http::ServiceTimeLimits& limits, std::string_view token);
Result<json::Value> auth_logout(http::ServiceTimeLimits& limits, std::string_view token);
Result<json::Value> feedback_get_url(http::ServiceTimeLimits& limits, std::string_view soft_number);

}  // namespace kivo
