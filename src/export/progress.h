#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "json/record.h"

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

/// What follows "time=" in a line of ffmpeg's output, up to the next blank.
std::optional<std::string_view> find_time_text(std::string_view line);

/// The seconds of a text such as "00:01:05.5".
std::optional<double> parse_ffmpeg_time(std::string_view text);

/// Nothing for a text that is no time, such as "N/A".
std::optional<ExportProgress> progress_at(std::string_view time_text, double total_seconds);

/// Why ffmpeg failed, from the lines of its log, which carry no level marks.
class FailureReason {
 public:
  void note(std::string_view line);

  /// Its last line that tells of a failure, or rather the last one that names the cause after a
  /// colon, as "Error closing file out.mp4: No space left on device" does: ffmpeg follows the
  /// cause with lines that only say what it could not finish, such as "Invalid argument".
  const std::string& text() const { return with_cause_.empty() ? last_ : with_cause_; }

 private:
  std::string last_;
  std::string with_cause_;
};

}  // namespace kivo
