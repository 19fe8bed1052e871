#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "export/export_state.h"
#include "export/source_facts.h"
#include "utils/app_handle.h"

namespace kivo {

/// What the monitor of one export owns.
struct MonitoredExport {
  /// ffmpeg's error output, which carries its log and its progress report.
  Descriptor output;
  double total_seconds = 0;
  /// Of the video; 0 when not known.
  std::int64_t total_frames = 0;
  std::filesystem::path script;
  /// The file that the user chose, which the draft replaces.
  std::string target;
  /// What ffmpeg reads, as it was before the export began.
  std::vector<SourceVersion> sources;
};

/// Turns ffmpeg's output into "export-progress" events until it ends. Then, unless the export was
/// cancelled, it puts the draft in the target's place and reports "export-finished", or reports
/// "export-error" with ffmpeg's reason or the source that changed meanwhile; and it deletes the
/// script.
void monitor_export_progress(AppHandle& app, ExportState& state, ExportState::ExportId id,
                             const MonitoredExport& running);

}  // namespace kivo
