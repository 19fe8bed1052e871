#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record.h"
#include "platform/result.h"

namespace kivo {

/// A project as it was when last saved, opened or copied.
struct WorkItem {
  std::string project_id;
  std::string name;
  std::string project_path;
  /// Empty when the work has no cover.
  std::string cover_path;
  std::uint64_t duration_ms = 0;
  std::optional<std::string> canvas_ratio;
  std::uint64_t created_at_ms = 0;
  std::uint64_t updated_at_ms = 0;
  std::uint64_t last_opened_at_ms = 0;
  /// Whether the project file was absent at the last check.
  bool missing = false;

  static constexpr auto json_record() {
    using R = WorkItem;
    return json::record(
        "WorkItem", json::field("project_id", &R::project_id), json::field("name", &R::name),
        json::field("project_path", &R::project_path), json::field("cover_path", &R::cover_path),
        json::field("duration_ms", &R::duration_ms), json::field("canvas_ratio", &R::canvas_ratio),
        json::field("created_at_ms", &R::created_at_ms),
        json::field("updated_at_ms", &R::updated_at_ms),
        json::field("last_opened_at_ms", &R::last_opened_at_ms),
        json::field("missing", &R::missing));
  }
};

Result<std::vector<WorkItem>> load_works_index();
Result<void> save_works_index(const std::vector<WorkItem>& works);

/// Most recently changed first; equal ones keep their order.
void sort_work_items(std::vector<WorkItem>& works);

}  // namespace kivo
