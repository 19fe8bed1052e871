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

/// Whether a line of ffmpeg's log, which has no level marks, tells why it failed. Its closing
/// "Conversion failed!" and a line whose detail is empty tell nothing.
bool tells_failure(std::string_view line);

}  // namespace kivo
