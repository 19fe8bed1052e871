/*
 * Finds the program file for a tool, and offers two helpers for a run of it: one looks in the
 * error output for a file left unfinished, the other writes the command out for the log. The
 * lookup builds its whole list of candidate paths first, nearest folder first within each starting
 * point, and then tests them in that order. It stores no result between calls, so each lookup
 * tests the candidates again.
 */
#include "utils/tools.h"

#include <algorithm>

#include "utils/folders.h"
#include "utils/text.h"

namespace kivo {
namespace {

void push_tool_candidates(const fs::path& base, std::string_view name,
                          std::vector<fs::path>& candidates) {
  for (const fs::path& tools : {base / "tools", base / "resources" / "tools"}) {
    candidates.push_back(tools / name);
    candidates.push_back(tools / name / name);
  }
}

void push_with_ancestors(fs::path base, int ancestors, std::string_view name,
                         std::vector<fs::path>& candidates) {
  push_tool_candidates(base, name, candidates);
  // The root has no relative path and ends the climb early. Each folder adds 4 paths, so 2
  // ancestors give at most 12.
  for (int level = 0; level < ancestors && base.has_relative_path(); ++level) {
    base = base.parent_path();
    push_tool_candidates(base, name, candidates);
  }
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

Result<ProcessCommand> resolve_tool(std::string_view name) {
  std::vector<fs::path> candidates;
  if (const auto folder = app_dir()) push_with_ancestors(*folder, 4, name, candidates);
  if (const auto folder = working_dir()) push_with_ancestors(*folder, 4, name, candidates);
  push_with_ancestors(KIVO_DEVELOPMENT_DIR, 2, name, candidates);

  std::string passed_over;
  for (const fs::path& candidate : candidates) {
    const auto usable = check_executable_file(candidate);
    if (usable) return ProcessCommand{candidate};
    // Passed so that is_directory reports a failed status query here instead of throwing.
    std::error_code unreadable;
    // A folder named like the tool is what holds it in the second layout.
    if (passed_over.empty() && path_exists(candidate) && !fs::is_directory(candidate, unreadable)) {
      passed_over = fmt::format(". Passed over {}: {}", candidate.string(), usable.error());
    }
  }
  // Without an app folder the hint falls back to the relative path "tools".
  const fs::path beside = app_dir().value_or(fs::path()) / "tools";
  return fail("program not found: {0}. Please put it beside the app in {1} or {2}{3}", name,
              (beside / name).string(), (beside / name / name).string(), passed_over);
}

bool reports_unfinished_file(std::string_view error_output) {
  // At the start of a line only: names and tags of the inputs are printed too.
  const std::string lines = replace_all(error_output, "\r", "\n");
  // A "\r\n" has become two line feeds; the empty line between them matches neither text.
  return std::ranges::any_of(split(lines, '\n'), [](std::string_view line) {
    return line.starts_with("Error writing trailer of ") || line.starts_with("Error closing file ");
  });
}

std::string quoted_command(const ProcessCommand& command) {
  std::string line = quoted_word(command.program.string());
  for (const std::string& argument : command.args) line += ' ' + quoted_word(argument);
  return line;
}

}  // namespace kivo
