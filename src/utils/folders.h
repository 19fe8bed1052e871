#pragma once

#include "platform/files.h"

namespace kivo {

/// The folder of the running program.
Result<fs::path> app_dir();

/// The user's data folder, which exists when the call returns.
Result<fs::path> app_data_dir();

/// A folder directly in the data folder, which exists when the call returns.
Result<fs::path> data_subfolder(std::string_view name);

Result<fs::path> works_index_path();
Result<fs::path> imported_fonts_path();
Result<fs::path> local_library_path();
Result<fs::path> session_path();

}  // namespace kivo
