/*
 * Runs external tools under a time limit chosen by the kind of job and turns what can go wrong
 * into one readable message. The run_tool that takes a name resolves it and hands over to the one
 * that takes a command, which judges the outcome in a fixed order: not started, stopped for time,
 * unfinished file, failure without words. The limits are shared state behind a mutex and are
 * copied out for each run, so a change counts from the next run on.
 */
#include "lib/media/tool.h"

#include <mutex>

#include "utils/clock.h"
#include "utils/text.h"
#include "utils/tools.h"

namespace kivo {
namespace {

std::mutex limits_mutex;
ToolTimeLimits limits_in_force;

// Probing and frame jobs are limited in total time, a transcode only in how long it may stay
// silent, so a long one goes on as long as it keeps writing.
TimeLimit time_limit(ToolJob job) {
  const ToolTimeLimits limits = tool_time_limits();
  switch (job) {
    case ToolJob::probe: return {.in_all = limits.probe};
    case ToolJob::frames: return {.in_all = limits.frames};
    case ToolJob::transcode: return {.quiet = limits.transcode_quiet};
  }
  return {};
}

std::string tool_name(const ProcessCommand& command) {
  return command.program.stem().string();
}

// Divides as a double to keep fractions: 1500 ms reads "1.5 seconds".
std::string seconds(std::chrono::milliseconds duration) {
  return fmt::format("{} seconds", static_cast<double>(duration.count()) / 1000);
}

bool is_blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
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
  const TimeLimit limit = time_limit(job);
  auto output = run_process(command, limit);
  if (!output) return fail("{} {}: {}", tool_name(command), start_failure, output.error());
  // Being stopped for time is an error here, while a bad exit code goes back as output with its
  // status.
  if (output->timed_out) return fail(time_limit_failure(command, limit));
  output->err = to_valid_utf8(output->err);
  // A tool can exit with 0 and still report a file that it left unfinished; changing the code lets
  // callers that look only at the status see the failure.
  if (output->status.success() && reports_unfinished_file(output->err)) output->status.code = 1;
  if (!output->status.success() && is_blank(output->err)) {
    output->err = wordless_failure(command, output->status);
  }
  return output;
}

Result<ProcessOutput> run_tool(std::string_view name, Args args, ToolJob job) {
  auto command = resolve_tool(name);
  if (!command) return fail(command.error());
  command->args = std::move(args);
  return run_tool(*command, job);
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

Result<void> check_tool_input(std::string_view path, std::string_view subject) {
  // Asked first because is_plain_file refuses such a path too, and the shorter message below would
  // hide the reason.
  if (leads_to_opener(path)) {
    return fail("{} is not a regular file: {} is a different file for every program that opens it",
                subject, path);
  }
  if (path_exists(path) && !is_plain_file(path)) return fail("{} is not a regular file", subject);
  return {};
}

std::string output_name(std::string_view input_path, std::string_view fallback_stem,
                        std::string_view infix, std::string_view extension) {
  const std::string stem = fs::path(input_path).stem();
  // The stem of "/" is empty and that of ".." is "..", so neither can name a file and the fallback
  // steps in.
  const bool usable = !stem.empty() && stem != "." && stem != ".." && is_valid_utf8(stem);
  return fit_file_name(usable ? stem : fallback_stem,
                       fmt::format("{}{}{}", infix, now_ms(), extension));
}

}  // namespace kivo
