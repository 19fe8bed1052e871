#pragma once

namespace kivo {

/// Deletes what saves and reversals that were cut short left behind, and only that: in the data
/// folder, beside the listed works and among the temporary files.
void remove_leftovers();

}  // namespace kivo
