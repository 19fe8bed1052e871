/*
 * Turns a tool's name into the path of a program that can be run. Candidate paths are gathered in
 * order of preference, from the app's folder, then the working folder, then the development
 * folder, each followed by its parents. The first one that passes the executable check wins.
 */
#include "utils/tool_lookup.h"

#include "utils/folders.h"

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
  // Stops at the root, which has no relative path: /opt/app/bin with 4 ancestors adds /opt/app,
  // /opt and / only.
  for (int level = 0; level < ancestors && base.has_relative_path(); ++level) {
    base = base.parent_path();
    push_tool_candidates(base, name, candidates);
  }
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
    std::error_code unreadable;
    // A folder named like the tool is what holds it in the second layout.
    if (passed_over.empty() && path_exists(candidate) && !fs::is_directory(candidate, unreadable)) {
      // Only the first file that exists but can't be run is named, so the message points at the
      // preferred place.
      passed_over = fmt::format(". Passed over {}: {}", candidate.string(), usable.error());
    }
  }
  const fs::path beside = app_dir().value_or(fs::path()) / "tools";
  return fail("program not found: {0}. Please put it beside the app in {1} or {2}{3}", name,
              (beside / name).string(), (beside / name / name).string(), passed_over);
}

}  // namespace kivo
