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

/// What follows "time=" in a line of ffmpeg's output, up to the next blank.
std::optional<std::string_view> find_time_text(std::string_view line);

/// The seconds of a text such as "00:01:05.5".
std::optional<double> parse_ffmpeg_time(std::string_view text);

/// Nothing for a text that is no time, such as "N/A".
std::optional<ExportProgress> progress_at(std::string_view time_text, double total_seconds);

}  // namespace kivo
