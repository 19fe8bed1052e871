#pragma once

#include "document/document.h"
#include "export/export_config.h"
#include "export/export_state.h"
#include "utils/app_handle.h"

namespace kivo {

/// Starts ffmpeg on a draft beside the output file and answers at once. One of the events
/// "export-finished", "export-error" and "export-cancelled" then ends the export; only the first
/// replaces the output file.
Result<void> export_video(AppHandle& app, ExportState& state, const KivoProject& project,
                          const ExportConfig& config);

/// Stops the running export, if there is one. A file that it would have replaced stays as it was.
Result<void> export_cancel(AppHandle& app, ExportState& state);

/// Whether an export runs, and how far it has come: for a page that did not start it.
Result<ExportStatus> export_status(ExportState& state);

}  // namespace kivo
