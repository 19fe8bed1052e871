#pragma once

#include <optional>
#include <string>

#include "platform/files.h"
#include "utils/app_handle.h"

namespace kivo {

/// The updater in the program's folder, in its "resources" folder or in its parent, in this order.
Result<fs::path> find_updater(const fs::path& program_dir);

/// Starts the updater and ends the application, so that its files can be replaced.
Result<void> update_start_install(AppHandle& app, const std::string& download_url,
                                  const std::optional<std::string>& package_hash);

}  // namespace kivo
