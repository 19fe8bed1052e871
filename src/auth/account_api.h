#pragma once

#include <string_view>

#include "json/value.h"

// The calls to the maker's account service. Each gives the service's reply unread: judging its
// `code` is up to the page.

namespace kivo {

Result<json::Value> auth_get_web_login_url();
Result<json::Value> auth_poll_token(std::string_view client_nonce);
Result<json::Value> auth_check_login(std::string_view token);
Result<json::Value> auth_get_user_info(std::string_view token);
Result<json::Value> auth_logout(std::string_view token);
Result<json::Value> feedback_get_url(std::string_view soft_number);

}  // namespace kivo
