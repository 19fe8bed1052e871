#include "lib/media/tool.h"

#include "utils/clock.h"
#include "utils/text.h"
#include "utils/tools.h"

namespace kivo {

Result<ProcessOutput> run_tool(const ProcessCommand& command) {
  auto output = run_process(command);
  if (!output) return fail("{} exec failed: {}", command.program.stem().string(), output.error());
  output->err = to_valid_utf8(output->err);
  if (output->status.success() && reports_unfinished_file(output->err)) output->status.code = 1;
  return output;
}

Result<ProcessOutput> run_tool(std::string_view name, Args args) {
  auto command = resolve_tool(name);
  if (!command) return fail(command.error());
  command->args = std::move(args);
  return run_tool(*command);
}

Result<void> check_tool_input(std::string_view path, std::string_view subject) {
  if (path_exists(path) && !is_plain_file(path)) return fail("{} is not a regular file", subject);
  return {};
}

std::string output_name(std::string_view input_path, std::string_view fallback_stem,
                        std::string_view infix, std::string_view extension) {
  const std::string stem = fs::path(input_path).stem();
  const bool usable = !stem.empty() && stem != "." && stem != ".." && is_valid_utf8(stem);
  return fit_file_name(usable ? stem : fallback_stem,
                       fmt::format("{}{}{}", infix, now_ms(), extension));
}

}  // namespace kivo
