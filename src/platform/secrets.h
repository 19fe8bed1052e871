#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

// Per-user data protection: authenticated encryption under a random key that only this user can
// read. The key lies outside the data folder, so a copy of that folder gives no secret away.

namespace kivo {

/// The permissions of a file that holds a secret.
inline constexpr auto owner_only =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

/// The secret, encrypted, as standard Base64. The key is made on first use.
Result<std::string> protect_secret(std::string_view secret);

/// None for a text that `protect_secret` did not make under this user's present key.
std::optional<std::string> unprotect_secret(std::string_view protected_text);

}  // namespace kivo
