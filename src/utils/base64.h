#pragma once

#include <string_view>

#include "platform/result.h"

namespace kivo {

/// Strict: the standard alphabet, canonical padding and no white space.
Result<std::string> decode_base64(std::string_view text);

}  // namespace kivo
