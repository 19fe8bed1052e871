#include "export/monitor.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "export/progress.h"
#include "platform/files.h"
#include "utils/log.h"
#include "utils/text.h"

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

void report_progress(AppHandle& app, ExportState& state, ExportState::ExportId id,
                     const MonitoredExport& running) {
  LineReader lines(running.output);
  while (const auto line = lines.next()) {
    const auto time = find_time_text(*line);
    const auto progress = time ? progress_at(*time, running.total_seconds) : std::nullopt;
    {
      const ExportState::Slot slot(state);
      if (!slot.holds(id)) return;
      // Under the lock, so that it cannot follow a cancel and pass for the next export's.
      if (progress) app.emit("export-progress", *progress);
    }
    if (!time) log_line("FFmpeg: {}", to_valid_utf8(*line));
  }
}

void report_end(AppHandle& app, const ExitStatus& status) {
  if (status.success()) return app.emit("export-finished");
  const std::string code = status.code ? std::to_string(*status.code) : status.describe();
  app.emit("export-error", "FFmpeg exited with code: " + code);
}

}  // namespace

void monitor_export_progress(AppHandle& app, ExportState& state, ExportState::ExportId id,
                             const MonitoredExport& running) {
  report_progress(app, state, id, running);

  ExportState::Slot slot(state);
  if (const auto child = slot.holds(id) ? slot.take() : std::nullopt) {
    report_end(app, child->wait());
  } else {
    log_line("Export monitoring thread: found no child, assuming cancelled.");
  }
  std::ignore = remove_file(running.script);
}

}  // namespace kivo
