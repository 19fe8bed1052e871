/*
 * Turns ffmpeg's output lines into finished shares, counted by frames when a line gives them and
 * the total is known, and by time otherwise.
 */
#include "export/progress.h"

#include <algorithm>

namespace kivo {

std::optional<ExportProgress> ProgressTracker::read(std::string_view line) {
  if (line == no_more_frames_line) {
    has_all_frames_ = true;
    return ExportProgress{1, last_time_};
  }
  const auto reached = reader_.read(line);
  if (!reached) return std::nullopt;
  last_time_ = reached->time_text;
  const double share =
      has_all_frames_ ? 1
      : reached->frames && total_frames_ > 0
          ? static_cast<double>(*reached->frames) / static_cast<double>(total_frames_)
          : reached->seconds / total_seconds_;
  // Capped because the frames or seconds reached can pass the expected total.
  return ExportProgress{std::min(1.0, share), last_time_};
}

}  // namespace kivo
