/*
 * Runs the FFmpeg tools under a time limit and turns what they leave behind into one uniform
 * result. Short jobs go through run_process and are bounded as a whole, while a transcode is read
 * line by line and is stopped only after too long a silence. Both paths finish in judged, which
 * settles timeouts, the exit code and the error text. The limits are shared behind a mutex and
 * copied once at the start of a run, so a change reaches later runs only.
 */
#include "utils/tool_run.h"

#include <algorithm>
#include <mutex>

#include "utils/text.h"
#include "utils/tool_lookup.h"
#include "utils/tool_output.h"

namespace kivo {
namespace {

std::mutex limits_mutex;
ToolTimeLimits limits_in_force;

TimeLimit time_limit(ToolJob job) {
  const ToolTimeLimits limits = tool_time_limits();
  switch (job) {
    case ToolJob::probe: return {.in_all = limits.probe};
    case ToolJob::frames: return {.in_all = limits.frames};
    case ToolJob::transcode: return {.quiet = limits.transcode_quiet};
  }
  // Reached only by a value that is none of the enumerators.
  return {};
}

std::string tool_name(const ProcessCommand& command) {
  return command.program.stem().string();
}

// 1500 ms reads "1.5 seconds"; an integer division would lose the half.
std::string seconds(std::chrono::milliseconds duration) {
  return fmt::format("{} seconds", static_cast<double>(duration.count()) / 1000);
}

bool is_blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The order matters: a timeout fails before the exit status is looked at, and an unfinished file
// turns exit code 0 into 1 before the status is tested again. A tool that exits with 3 and prints
// only a newline gets the wordless text, while any other error text is kept.
Result<ProcessOutput> judged(const ProcessCommand& command, const TimeLimit& limit,
                             ProcessOutput output) {
  if (output.timed_out) return fail(time_limit_failure(command, limit));
  output.err = to_valid_utf8(output.err);
  if (output.status.success() && reports_unfinished_file(output.err)) output.status.code = 1;
  if (!output.status.success() && is_blank(output.err)) {
    output.err = wordless_failure(command, output.status);
  }
  return output;
}

/// A transcode reports as it goes, so its output is read as it comes rather than at the end.
Result<ProcessOutput> run_transcode(const ProcessCommand& command, std::string_view start_failure,
                                    const std::function<void(std::string_view)>& take_line) {
  const TimeLimit limit = time_limit(ToolJob::transcode);
  auto child = ChildProcess::spawn(command);
  if (!child) return fail("{} {}: {}", tool_name(command), start_failure, child.error());
  const Descriptor error_output = child->take_stderr();

  ProcessOutput output;
  // Holds error_output by reference and appends to output.err as it reads, so both must outlive
  // it, and output may be moved only after the loop.
  ToolOutputLines lines(error_output, limit.quiet, &output.err);
  while (const auto line = lines.next()) {
    if (take_line) take_line(*line);
  }
  if (lines.fell_silent()) {
    // Killed before the wait, which could otherwise go on as long as the silent tool does.
    child->kill();
    output.timed_out = true;
  }
  output.status = child->wait();
  return judged(command, limit, std::move(output));
}

std::string quoted_word(std::string_view word) {
  std::string quoted = "\"";
  for (const auto& [code_point, bytes] : characters(word)) {
    switch (code_point) {
      case '\\': quoted += R"(\\)"; break;
      case '"': quoted += R"(\")"; break;
      case '\t': quoted += R"(\t)"; break;
      case '\r': quoted += R"(\r)"; break;
      case '\n': quoted += R"(\n)"; break;
      default: {
        const bool is_control = code_point < 0x20 || (code_point >= 0x7f && code_point < 0xa0);
        quoted += is_control ? fmt::format("\\u{{{:x}}}", std::uint32_t{code_point}) : bytes;
      }
    }
  }
  return quoted + '"';
}

}  // namespace

ToolTimeLimits tool_time_limits() {
  const std::scoped_lock lock(limits_mutex);
  return limits_in_force;
}

void set_tool_time_limits(const ToolTimeLimits& limits) {
  const std::scoped_lock lock(limits_mutex);
  limits_in_force = limits;
}

Result<ProcessOutput> run_tool(const ProcessCommand& command, ToolJob job,
                               std::string_view start_failure) {
  // No line callback here: run_transcode checks for an empty function before calling it.
  if (job == ToolJob::transcode) return run_transcode(command, start_failure, {});
  const TimeLimit limit = time_limit(job);
  auto output = run_process(command, limit);
  if (!output) return fail("{} {}: {}", tool_name(command), start_failure, output.error());
  return judged(command, limit, std::move(*output));
}

Result<ProcessOutput> run_tool(std::string_view name, Args args, ToolJob job) {
  auto command = resolve_tool(name);
  if (!command) return fail(command.error());
  command->args = std::move(args);
  return run_tool(*command, job);
}

Result<ProcessOutput> run_tool_by_lines(const ProcessCommand& command,
                                        const std::function<void(std::string_view)>& take_line) {
  return run_transcode(command, "exec failed", take_line);
}

std::string wordless_failure(const ProcessCommand& command, const ExitStatus& status) {
  return fmt::format("{} failed without an error message ({})", tool_name(command),
                     status.describe());
}

std::string time_limit_failure(const ProcessCommand& command, const TimeLimit& limit) {
  if (limit.quiet) {
    return fmt::format("{} wrote nothing for {} and was stopped", tool_name(command),
                       seconds(*limit.quiet));
  }
  return fmt::format("{} did not finish within {} and was stopped", tool_name(command),
                     seconds(limit.in_all.value_or(std::chrono::milliseconds(0))));
}

bool reports_unfinished_file(std::string_view error_output) {
  // At the start of a line only, or after the carriage return that ends a status line: names and
  // tags of the inputs are printed too.
  return std::ranges::any_of(split_lines(error_output), [](std::string_view line) {
    // In "frame=9\rError closing file a.mp4" the second part matches, though the line itself
    // starts with the status.
    return std::ranges::any_of(split(line, '\r'), [](std::string_view part) {
      return part.starts_with("Error writing trailer of ") ||
             part.starts_with("Error closing file ");
    });
  });
}

std::string quoted_command(const ProcessCommand& command) {
  std::string line = quoted_word(command.program.string());
  for (const std::string& argument : command.args) line += ' ' + quoted_word(argument);
  return line;
}

}  // namespace kivo
