#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace kivo {

namespace fs = std::filesystem;

// A small record of the folders in which drafts are made, so that a start finds what a killed run
// left wherever it saved. Every claimed file notes its folder; the start-up sweep reads the record
// and drops the folders that it leaves clean. It is best effort: a record that cannot be read or
// written is a record without those folders.

/// Keeps the record in `record`; with an empty path, nothing is noted any more.
void keep_draft_folders_in(fs::path record);

/// Adds the folder, unless the record holds it already or is kept in it.
void note_draft_folder(const fs::path& folder);

/// The folders noted, the oldest first.
std::vector<fs::path> noted_draft_folders();

/// Drops each folder that `is_still_needed` refuses, asked while no folder can be noted, so that a
/// draft that is being made meanwhile keeps its folder in the record.
void forget_draft_folders(const std::function<bool(const fs::path&)>& is_still_needed);

}  // namespace kivo
