#include "export/monitor.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "export/progress.h"
#include "platform/files.h"
#include "utils/log.h"
#include "utils/text.h"
#include "utils/tool_output.h"
#include "utils/tool_run.h"

namespace kivo {
namespace {

/// What ffmpeg has said about how it ends.
struct Outcome {
  /// It could not finish the file, even if it exits with 0.
  bool unfinished = false;
  FailureReason reason;
};

Outcome report_progress(AppHandle& app, ExportState& state, ExportState::ExportId id,
                        const MonitoredExport& running) {
  ToolOutputLines lines(running.output);
  ProgressTracker tracker(running.total_seconds, running.total_frames);
  Outcome outcome;
  while (const auto line = lines.next()) {
    outcome.unfinished = outcome.unfinished || reports_unfinished_file(*line);
    const auto time = find_time_text(*line);
    const auto progress = tracker.read(*line);
    {
      ExportState::Slot slot(state);
      if (!slot.holds(id)) break;
      // Under the lock, so that it cannot follow a cancel and pass for the next export's.
      if (progress) {
        slot.note_progress(*progress);
        app.emit("export-progress", *progress);
      }
    }
    if (time) continue;
    const std::string text = to_valid_utf8(*line);
    log_line("FFmpeg: {}", text);
    outcome.reason.note(text);
  }
  return outcome;
}

/// Where ffmpeg names the draft, the user knows the file by the target's name.
std::string failure_text(const ExitStatus& status, const Outcome& outcome,
                         const RunningExport& running, const std::string& target) {
  const std::string code = status.code ? std::to_string(*status.code) : status.describe();
  std::string text = "FFmpeg exited with code: " + code;
  if (outcome.reason.text().empty()) return text;
  const std::string reason =
      replace_all(outcome.reason.text(), running.output.path().string(), target);
  return fmt::format("{} ({})", text, shortened_reason(reason));
}

/// How an export ended: an error text, or none when the file is in place.
std::optional<std::string> finish(RunningExport& running, const Outcome& outcome,
                                  const std::string& target,
                                  const std::vector<SourceVersion>& sources) {
  ExitStatus status = running.ffmpeg.wait();
  if (status.success() && outcome.unfinished) status = {.code = 1};
  if (!status.success()) return failure_text(status, outcome, running, target);
  if (const auto changed = first_changed_source(sources)) {
    return fmt::format("Source file changed during the export: {}", *changed);
  }
  if (const auto placed = running.output.put_in_place(); !placed) {
    return fmt::format("Cannot write {}: {}", target, placed.error());
  }
  return std::nullopt;
}

}  // namespace

void monitor_export_progress(AppHandle& app, ExportState& state, ExportState::ExportId id,
                             const MonitoredExport& running) {
  const Outcome outcome = report_progress(app, state, id, running);

  // Held until the end is reported, so that a cancel either comes first and keeps the old file,
  // or finds nothing left to cancel.
  ExportState::Slot slot(state);
  if (auto ended = slot.holds(id) ? slot.take() : std::nullopt) {
    const auto error = finish(*ended, outcome, running.target, running.sources);
    // A draft that was not put in place goes before the page hears how the export ended.
    ended.reset();
    if (error) {
      app.emit("export-error", *error);
    } else {
      app.emit("export-finished");
    }
  } else {
    log_line("Export monitoring thread: found no child, assuming cancelled.");
  }
  std::ignore = remove_file(running.script);
}

}  // namespace kivo
