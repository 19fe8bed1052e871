#pragma once

#include "platform/files.h"

namespace kivo {

/// Where a reversal renders the video that it names `output_path` once it is done.
fs::path reversal_draft(const fs::path& output_path);

/// Deletes what reversals that were cut short left: the unfinished video in the data folder and
/// its work folder among the temporary files.
void remove_abandoned_reversals();

}  // namespace kivo
