/*
 * Maintains the index of the user's projects, along with their cover pictures. Each operation
 * loads the whole index, changes it in memory and saves it whole, so a failure before the save
 * leaves the stored index as it was. Saving a cover does not touch the index: the path it returns
 * gets there when it is passed to `works_upsert_from_project`.
 */
#include "lib/library/works.h"

#include <algorithm>

#include "json/read.h"
#include "lib/project/commands.h"
#include "platform/reveal.h"
#include "utils/base64.h"
#include "utils/clock.h"
#include "utils/folders.h"

namespace kivo {
namespace {

/// Even a PNG of the preview on a 4K screen in which no two pixels are alike fits, in Base64.
constexpr std::size_t max_cover_url_bytes = std::size_t{64} << 20U;

// `project_id` must not view a string inside `works`, since erasing moves entries while ids are
// still being compared. An id that matches nothing is no error here.
Result<void> save_without(std::vector<WorkItem>& works, std::string_view project_id) {
  std::erase_if(works, [&](const WorkItem& work) { return work.project_id == project_id; });
  return save_works_index(works);
}

// A file that is already gone counts as success, so a deletion that stopped halfway can be
// repeated.
Result<void> delete_if_present(const fs::path& file, std::string_view what) {
  if (!path_exists(file)) return {};
  const auto removed = remove_file(file);
  if (!removed) return fail("Failed to delete {} file: {}", what, removed.error());
  return {};
}

}  // namespace

Result<std::vector<WorkItem>> works_load() {
  auto works = load_works_index();
  if (!works) return works;
  bool changed = false;
  for (WorkItem& work : *works) {
    const bool missing = !path_exists(work.project_path);
    changed = changed || missing != work.missing;
    work.missing = missing;
  }
  sort_work_items(*works);
  // Loading writes only when a project file has vanished or come back since the last save; a new
  // order alone is not written.
  if (!changed) return works;
  if (const auto saved = save_works_index(*works); !saved) return fail(saved.error());
  return works;
}

Result<WorkItem> works_upsert_from_project(std::string_view project_json,
                                           std::string_view project_path,
                                           const std::optional<std::string>& cover_path) {
  if (auto fits = check_project_size(project_json.size()); !fits) return fail(fits.error());
  const auto project = json::read<KivoProject>(project_json);
  if (!project) return fail("Failed to parse project json: {}", project.error());
  auto works = load_works_index();
  if (!works) return fail(works.error());

  auto listed = std::ranges::find(*works, project->project_id, &WorkItem::project_id);
  // From here `listed` points at an entry in either case. Its cover path is the fallback when the
  // caller passes none, so an update keeps the earlier cover.
  if (listed == works->end()) listed = works->emplace(listed);
  WorkItem work{
      .project_id = project->project_id,
      .name = project->name,
      .project_path = std::string(project_path),
      .cover_path = cover_path.value_or(listed->cover_path),
      .duration_ms = project_duration_ms(*project),
      .canvas_ratio = project->canvas_ratio,
      .created_at_ms = project->created_at_ms,
      .updated_at_ms = project->updated_at_ms,
      .last_opened_at_ms = now_ms(),
      .missing = !path_exists(project_path),
  };
  *listed = work;
  // Sorting moves the entries, so `listed` may now point at another work; the answer is the
  // separate copy in `work`.
  sort_work_items(*works);
  if (const auto saved = save_works_index(*works); !saved) return fail(saved.error());
  return work;
}

Result<std::string> works_save_cover(std::string_view project_id, std::string_view data_url) {
  // Measured on the encoded text, before memory is spent on decoding it. Exactly 67108864 bytes
  // still pass.
  if (data_url.size() > max_cover_url_bytes) {
    return fail("Cover is too large: {} bytes, at most {}", data_url.size(), max_cover_url_bytes);
  }
  const std::size_t comma = data_url.find(',');
  if (comma == std::string_view::npos) return fail("Invalid cover data URL");
  // For "data:image/png;base64,AAAA" the comma is at 21, and "AAAA" is decoded.
  const auto picture = decode_base64(data_url.substr(comma + 1));
  if (!picture) return fail("Failed to decode cover: {}", picture.error());

  const auto folder = data_subfolder("covers");
  if (!folder) return fail(folder.error());
  // The name depends on the project id alone, so a new cover replaces the project's earlier one.
  std::string path = *folder / (sanitize_file_name(project_id) + ".png");
  if (const auto saved = replace_file(path, *picture); !saved) {
    return fail("Failed to save cover: {}", saved.error());
  }
  return path;
}

Result<void> works_remove(std::string_view project_id) {
  auto works = load_works_index();
  if (!works) return fail(works.error());
  return save_without(*works, project_id);
}

Result<void> works_delete_project(std::string_view project_id) {
  auto works = load_works_index();
  if (!works) return fail(works.error());
  const auto work = std::ranges::find(*works, project_id, &WorkItem::project_id);
  if (work == works->end()) return fail("Project not found in works index");
  // The files go before the entry: if either deletion fails, the project stays listed and can be
  // deleted again.
  if (auto deleted = delete_if_present(work->project_path, "project"); !deleted) return deleted;
  if (auto deleted = delete_if_present(work->cover_path, "cover"); !deleted) return deleted;
  return save_without(*works, project_id);
}

Result<void> works_reveal_in_folder(std::string_view path) {
  const auto revealed = reveal_in_file_manager(path);
  if (!revealed) return fail("Failed to open explorer: {}", revealed.error());
  return {};
}

}  // namespace kivo
