#pragma once

#include <string_view>

#include "platform/result.h"

namespace kivo {

/// Hands a web, mail or telephone address to the desktop's handler; refuses any other.
Result<void> open_url(std::string_view url);

}  // namespace kivo
