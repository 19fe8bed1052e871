#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/record.h"
#include "utils/tool_output.h"

namespace kivo {

struct ExportProgress {
  /// The finished share of the export, from 0 to 1.
  double percent = 0;
  /// The time reached, as ffmpeg printed it.
  std::string time_str;

  static constexpr auto json_record() {
    using R = ExportProgress;
    return json::record("ExportProgress", json::field("percent", &R::percent),
                        json::field("time_str", &R::time_str));
  }
};

/// What a page that comes in while an export runs needs to show it.
struct ExportStatus {
  bool running = false;
  /// The last progress reported, if any.
  std::optional<ExportProgress> progress;

  static constexpr auto json_record() {
    using R = ExportStatus;
    return json::record("ExportStatus", json::field("running", &R::running),
                        json::field("progress", &R::progress));
  }
};

/// What ffmpeg says, at its verbose level, once it has no more frames to hand to its encoders.
inline constexpr std::string_view no_more_frames_line =
    "No more output streams to write to, finishing.";

/// Follows one export through ffmpeg's output.
///
/// The share of the work done is the share of the video's frames that have gone to the encoder.
/// The time that ffmpeg reports is that of whichever output stream is furthest, and the sound can
/// run far ahead of the picture, which is where the work is. The share is 1 once the last frame
/// has gone in, or ffmpeg says that no more will; what remains is the encoder's last frames and
/// the file's index, of which ffmpeg says nothing until they are done.
class ProgressTracker {
 public:
  /// `total_frames` 0 counts by the time alone.
  ProgressTracker(double total_seconds, std::int64_t total_frames)
      : total_seconds_(total_seconds), total_frames_(total_frames) {}

  /// The progress that a line tells of, if any: a line with a time that reads as one, or the line
  /// that says that no more frames follow, with the last time.
  std::optional<ExportProgress> read(std::string_view line);

 private:
  double total_seconds_;
  std::int64_t total_frames_;
  ToolProgressReader reader_;
  bool has_all_frames_ = false;
  std::string last_time_ = "00:00:00.00";
};

}  // namespace kivo
