#pragma once

#include <optional>
#include <string>

#include "json/record.h"
#include "platform/result.h"

namespace kivo {

struct UserInfo {
  std::optional<std::string> avatar;
  std::optional<std::string> nickname;

  static constexpr auto json_record() {
    using R = UserInfo;
    return json::record("UserInfo", json::field("avatar", &R::avatar),
                        json::field("nickname", &R::nickname));
  }
};

struct UserSession {
  std::optional<std::string> token;
  std::optional<UserInfo> user_info;

  static constexpr auto json_record() {
    using R = UserSession;
    return json::record("UserSession", json::field("token", &R::token),
                        json::field("userInfo", &R::user_info));
  }
};

/// The stored session; an empty one when there is no file.
Result<UserSession> auth_load_session();

/// Stores the session, with its token protected, and gives it back as it was passed.
Result<UserSession> auth_save_session(std::optional<std::string> token,
                                      std::optional<UserInfo> user_info);

/// Deletes the stored session and gives an empty one.
Result<UserSession> auth_clear_session();

}  // namespace kivo
