#pragma once

#include "document/document.h"
#include "export/export_config.h"
#include "export/export_state.h"
#include "utils/app_handle.h"

namespace kivo {

/// Starts ffmpeg and answers at once. One of the events "export-finished", "export-error" and
/// "export-cancelled" then ends the export.
Result<void> export_video(AppHandle& app, ExportState& state, const KivoProject& project,
                          const ExportConfig& config);

/// Stops the running export, if there is one. What ffmpeg has written stays.
Result<void> export_cancel(AppHandle& app, ExportState& state);

}  // namespace kivo
