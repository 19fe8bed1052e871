/*
 * Guards the running export and its monitor threads; each change goes through a Slot, under the
 * lock.
 */
#include "export/export_state.h"

#include <system_error>
#include <utility>

#include "platform/system_error.h"

namespace kivo {

ExportState::Slot::~Slot() {
  // Compares counts, so a Slot made during an unwinding already under way does not poison the
  // state. The lock is released after this body.
  if (std::uncaught_exceptions() > exceptions_before_) state_.poisoned_ = true;
}

Result<void> ExportState::Slot::check_intact() const {
  if (state_.poisoned_) return fail("poisoned lock: another task failed inside");
  return {};
}

Result<void> ExportState::Slot::fill(RunningExport running, Monitor monitor) {
  // Drops only finished monitors: destroying the future of a running one would wait for it with
  // the lock held.
  state_.monitors_.remove_if([](const std::future<void>& earlier) {
    return earlier.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  try {
    state_.monitors_.push_back(
        std::async(std::launch::async, std::move(monitor), ++state_.current_));
  } catch (const std::system_error& error) {
    return fail(system_error_text(error.code()));
  }
  state_.running_.emplace(std::move(running));
  state_.progress_.reset();
  return {};
}

std::optional<RunningExport> ExportState::Slot::take() {
  state_.progress_.reset();
  std::optional<RunningExport> taken;
  if (state_.running_) taken.emplace(std::move(*state_.running_));
  // Needed because a moved-from optional still counts as filled, and is_busy() would stay true.
  state_.running_.reset();
  return taken;
}

ExportState::~ExportState() {
  // Dropping the export kills ffmpeg, which ends the output that its monitor is reading, and
  // deletes its draft.
  Slot(*this).take();
  // Waits for the monitors. The temporary Slot above has released the lock by now, so a monitor
  // can still take it and finish.
  monitors_.clear();
}

}  // namespace kivo
