#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace kivo {

/// Refuses an input that is there but is no regular file, which a tool would wait on or read
/// without end, and one that a tool would find somewhere else than this program does. What is not
/// there is left for each command to report in its own words.
Result<void> check_tool_input(std::string_view path, std::string_view subject);

/// "<stem of the input><infix><now in milliseconds><extension>".
std::string output_name(std::string_view input_path, std::string_view fallback_stem,
                        std::string_view infix, std::string_view extension);

}  // namespace kivo
