#pragma once

#include <string_view>

#include "platform/files.h"
#include "platform/process.h"
#include "utils/ffmpeg_paths.h"

namespace kivo {

/// Runs a tool from `resolve_tool` to its end. Its error output comes back as valid text; an exit
/// code other than 0 is the caller's to judge. A file that it could not finish counts as code 1.
Result<ProcessOutput> run_tool(const ProcessCommand& command);

/// Looks the tool up first.
Result<ProcessOutput> run_tool(std::string_view name, Args args);

/// Refuses an input that is there but is no regular file, which a tool would wait on or read
/// without end. What is not there is left for each command to report in its own words.
Result<void> check_tool_input(std::string_view path, std::string_view subject);

/// "<stem of the input><infix><now in milliseconds><extension>".
std::string output_name(std::string_view input_path, std::string_view fallback_stem,
                        std::string_view infix, std::string_view extension);

}  // namespace kivo
