#include "export/monitor.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "export/progress.h"
#include "platform/files.h"
#include "utils/log.h"
#include "utils/text.h"
#include "utils/tools.h"

namespace kivo {
namespace {

class LineReader {
 public:
  explicit LineReader(const Descriptor& source) : source_(source) {}

  /// Without its line end. A failed read counts as the end of the output.
  std::optional<std::string> next() {
    std::size_t end = pending_.find('\n');
    while (end == std::string::npos && source_.read_some(pending_).value_or(false)) {
      end = pending_.find('\n');
    }
    if (pending_.empty()) return std::nullopt;
    if (end == std::string::npos) return std::exchange(pending_, {});

    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    if (line.ends_with('\r')) line.pop_back();
    return line;
  }

 private:
  const Descriptor& source_;
  std::string pending_;
};

/// Answers whether ffmpeg said that it could not finish the file.
bool report_progress(AppHandle& app, ExportState& state, ExportState::ExportId id,
                     const MonitoredExport& running) {
  LineReader lines(running.output);
  bool unfinished = false;
  while (const auto line = lines.next()) {
    unfinished = unfinished || reports_unfinished_file(*line);
    const auto time = find_time_text(*line);
    const auto progress = time ? progress_at(*time, running.total_seconds) : std::nullopt;
    {
      const ExportState::Slot slot(state);
      if (!slot.holds(id)) break;
      // Under the lock, so that it cannot follow a cancel and pass for the next export's.
      if (progress) app.emit("export-progress", *progress);
    }
    if (!time) log_line("FFmpeg: {}", to_valid_utf8(*line));
  }
  return unfinished;
}

void report_end(AppHandle& app, const ExitStatus& status) {
  if (status.success()) return app.emit("export-finished");
  const std::string code = status.code ? std::to_string(*status.code) : status.describe();
  app.emit("export-error", "FFmpeg exited with code: " + code);
}

}  // namespace

void monitor_export_progress(AppHandle& app, ExportState& state, ExportState::ExportId id,
                             const MonitoredExport& running) {
  const bool unfinished = report_progress(app, state, id, running);

  ExportState::Slot slot(state);
  if (const auto child = slot.holds(id) ? slot.take() : std::nullopt) {
    const ExitStatus status = child->wait();
    report_end(app, status.success() && unfinished ? ExitStatus{.code = 1} : status);
  } else {
    log_line("Export monitoring thread: found no child, assuming cancelled.");
  }
  std::ignore = remove_file(running.script);
}

}  // namespace kivo
