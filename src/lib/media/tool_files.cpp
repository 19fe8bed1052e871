/*
 * Checks a tool's input path before use and builds time-stamped names for its output.
 */
#include "lib/media/tool_files.h"

#include "platform/files.h"
#include "utils/clock.h"
#include "utils/text.h"

namespace kivo {

Result<void> check_tool_input(std::string_view path, std::string_view subject) {
  if (leads_to_opener(path)) {
    return fail("{} is not a regular file: {} is a different file for every program that opens it",
                subject, path);
  }
  // is_plain_file follows links, so a link to a regular file passes; a folder, pipe or device is
  // refused.
  if (path_exists(path) && !is_plain_file(path)) return fail("{} is not a regular file", subject);
  return {};
}

std::string output_name(std::string_view input_path, std::string_view fallback_stem,
                        std::string_view infix, std::string_view extension) {
  const std::string stem = fs::path(input_path).stem();
  const bool usable = !stem.empty() && stem != "." && stem != ".." && is_valid_utf8(stem);
  // An input "a.mov" with infix "-cut-" and extension ".mp4" at time 1000 gives the stem "a" and
  // the ending "-cut-1000.mp4".
  return fit_file_name(usable ? stem : fallback_stem,
                       fmt::format("{}{}{}", infix, now_ms(), extension));
}

}  // namespace kivo
