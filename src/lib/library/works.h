#pragma once

#include <string_view>

#include "lib/library/works_index.h"

namespace kivo {

/// The sorted list, with `missing` checked afresh.
Result<std::vector<WorkItem>> works_load();

/// Without a `cover_path` the work keeps the cover that it has.
Result<WorkItem> works_upsert_from_project(std::string_view project_json,
                                           std::string_view project_path,
                                           const std::optional<std::string>& cover_path);

/// Answers the path of the written picture. The list is not touched.
Result<std::string> works_save_cover(std::string_view project_id, std::string_view data_url);

/// Drops the work from the list and leaves its files alone.
Result<void> works_remove(std::string_view project_id);

/// Deletes the work's project file and cover as well.
Result<void> works_delete_project(std::string_view project_id);

Result<void> works_reveal_in_folder(std::string_view path);

}  // namespace kivo
