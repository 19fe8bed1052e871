#pragma once

#include <cstdint>
#include <exception>
#include <future>
#include <list>
#include <mutex>
#include <optional>

#include "export/progress.h"
#include "platform/files.h"
#include "platform/process.h"

namespace kivo {

/// What an export holds while it runs.
struct RunningExport {
  ChildProcess ffmpeg;
  /// What ffmpeg writes, beside the file that it is to replace once ffmpeg has succeeded.
  Draft output;
};

/// The slot of the one running export. Whoever takes the export out of it reports how it ended, so
/// exactly one party does.
class ExportState {
 public:
  /// Tells an export from the next, which may start while the last one's monitor still runs.
  using ExportId = std::uint64_t;
  using Monitor = std::packaged_task<void(ExportId)>;

  /// The only way to the slot; holds the lock for as long as it lives.
  class Slot {
   public:
    explicit Slot(ExportState& state) : state_(state), lock_(state.mutex_) {}
    Slot(const Slot&) = delete;
    ~Slot();

    /// Fails for good once an exception has interrupted a holder.
    Result<void> check_intact() const;
    bool is_busy() const { return state_.running_.has_value(); }
    bool holds(ExportId id) const { return is_busy() && state_.current_ == id; }

    /// Stores the export and runs `monitor` on a thread of its own.
    Result<void> fill(RunningExport running, Monitor monitor);
    std::optional<RunningExport> take();

    void note_progress(const ExportProgress& progress) { state_.progress_ = progress; }
    ExportStatus status() const { return {is_busy(), state_.progress_}; }

   private:
    ExportState& state_;
    std::scoped_lock<std::mutex> lock_;
    int exceptions_before_ = std::uncaught_exceptions();
  };

  ExportState() = default;
  ExportState(const ExportState&) = delete;
  /// Stops a running export, without an event, and waits for the monitors.
  ~ExportState();

 private:
  std::mutex mutex_;
  bool poisoned_ = false;
  std::optional<RunningExport> running_;
  std::optional<ExportProgress> progress_;
  ExportId current_ = 0;
  std::list<std::future<void>> monitors_;
};

}  // namespace kivo
