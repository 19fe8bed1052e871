#pragma once

namespace kivo {

/// From now on every draft notes its folder in the data folder, for `remove_leftovers`.
void keep_draft_folders_in_data_folder();

/// Deletes what runs that were cut short left behind, and only that: the drafts of saves, in the
/// data folder, beside the listed works and wherever drafts were made; the unfinished videos of
/// reversals; the temporary files of runs that are over; and the thumbnails of media that are no
/// longer edited.
void remove_leftovers();

}  // namespace kivo
