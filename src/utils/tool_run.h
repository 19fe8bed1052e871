#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "platform/process.h"
#include "utils/ffmpeg_paths.h"

namespace kivo {

/// What a tool run is for, which decides how long it may take.
enum class ToolJob {
  /// Reading a file's header, or a version.
  probe,
  /// Decoding a few frames: a thumbnail, a filmstrip picture, the times of a stream's ends.
  frames,
  /// Going through a whole medium, which may take hours. ffmpeg reports as it goes, so only a long
  /// silence ends it.
  transcode,
};

/// Past its limit a run is killed and fails with a text that says so.
struct ToolTimeLimits {
  std::chrono::milliseconds probe = std::chrono::seconds(30);
  std::chrono::milliseconds frames = std::chrono::seconds(60);
  /// The reverse filter reads its whole input before it reports, and moving the index of a long
  /// copy to its front says nothing either.
  std::chrono::milliseconds transcode_quiet = std::chrono::minutes(5);
};

/// The limits in force for every run; tests shorten them.
ToolTimeLimits tool_time_limits();
void set_tool_time_limits(const ToolTimeLimits& limits);

/// Runs a tool from `resolve_tool` to its end. Its error output comes back as valid text, and
/// says so when the tool failed without a word; an exit code other than 0 is the caller's to
/// judge. A file that it could not finish counts as code 1. A failure to start is "<tool>
/// <start_failure>: <the system's text>". A transcode's standard output is discarded.
Result<ProcessOutput> run_tool(const ProcessCommand& command, ToolJob job,
                               std::string_view start_failure = "exec failed");

/// Looks the tool up first.
Result<ProcessOutput> run_tool(std::string_view name, Args args, ToolJob job);

/// Runs a transcode as `run_tool` does, and hands each line of its error output to `take_line` as
/// it arrives.
Result<ProcessOutput> run_tool_by_lines(const ProcessCommand& command,
                                        const std::function<void(std::string_view)>& take_line);

/// The reason of a tool that failed without writing one.
std::string wordless_failure(const ProcessCommand& command, const ExitStatus& status);

/// The failure of a tool that went past its limit.
std::string time_limit_failure(const ProcessCommand& command, const TimeLimit& limit);

/// Whether ffmpeg's error output says that the end of a file could not be written. When a disk
/// fills up during the last buffer of output, FFmpeg 5 says so there but still exits with 0.
bool reports_unfinished_file(std::string_view error_output);

/// The command on one line for the log, every word quoted.
std::string quoted_command(const ProcessCommand& command);

}  // namespace kivo
