#pragma once

#include <string_view>

#include "platform/process.h"

namespace kivo {

/// A command without arguments for "ffmpeg" or "ffprobe", from the nearest "tools" folder.
Result<ProcessCommand> resolve_tool(std::string_view name);

/// Whether ffmpeg's error output says that the end of a file could not be written. When a disk
/// fills up during the last buffer of output, FFmpeg 5 says so there but still exits with 0.
bool reports_unfinished_file(std::string_view error_output);

/// The command on one line for the log, every word quoted.
std::string quoted_command(const ProcessCommand& command);

}  // namespace kivo
