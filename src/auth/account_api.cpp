/*
 * Turns each account call into one form request through account_api_post, which joins the base
 * address and the path, encodes the form and passes on fetch_json's result. The calls differ only
 * in their path, their fields and whether a token travels in the form or beside it. No session is
 * kept here: the caller passes the token in each time.
 */
#include "auth/account_api.h"

#include <algorithm>

#include "config/services.h"
#include "utils/http.h"

namespace kivo {
namespace {

// Shared by all the calls, so these words tell the stage that failed, not the call.
constexpr http::ErrorLeadIns lead_ins{
    .send = "Request failed",
    .read = "Failed to read response body",
    .status = "HTTP",
    .parse = "Failed to parse response JSON",
};

/// The token, and the nonce that the sign-in redeems for one.
bool is_secret(std::string_view key) {
  // Matched by exact field name: a new secret field must be added here, or its form goes out
  // unmarked.
  return key == "token" || key == "client_nonce";
}

Result<json::Value> account_api_post(const http::ServiceTimeLimits& limits, std::string_view path,
                                     const http::Form& form,
                                     std::optional<std::string_view> token = std::nullopt) {
  // The base address has no trailing slash, so `path` must begin with one.
  return http::fetch_json(
      {.url = config::account_api_base_url().append(path),
       .form = http::encode_form(form),
       .token = token,
       .form_holds_secret = std::ranges::any_of(form, is_secret, &http::Form::value_type::first),
       .time_limit = limits.account},
      lead_ins);
}

}  // namespace

Result<json::Value> auth_get_web_login_url(http::ServiceTimeLimits& limits) {
  return account_api_post(limits, "/soft_desktop/get_web_login_url", {});
}

Result<json::Value> auth_poll_token(http::ServiceTimeLimits& limits,
                                    std::string_view client_nonce) {
  return account_api_post(limits, "/user/desktop_get_token",
                          {{"client_type", "desktop"}, {"client_nonce", client_nonce}});
}

Result<json::Value> auth_check_login(http::ServiceTimeLimits& limits, std::string_view token) {
  // Here the token is a form field, so is_secret marks the form; the calls below pass it beside an
  // empty form, which stays unmarked.
  return account_api_post(limits, "/user/check_login", {{"token", token}});
}

Result<json::Value> auth_get_user_info(http::ServiceTimeLimits& limits, std::string_view token) {
  return account_api_post(limits, "/soft_desktop/get_user_info", {}, token);
}

Result<json::Value> auth_logout(http::ServiceTimeLimits& limits, std::string_view token) {
  return account_api_post(limits, "/logout", {}, token);
}

Result<json::Value> feedback_get_url(http::ServiceTimeLimits& limits,
                                     std::string_view soft_number) {
  return account_api_post(limits, "/soft_desktop/get_feedback_url", {{"soft_number", soft_number}});
}

}  // namespace kivo
