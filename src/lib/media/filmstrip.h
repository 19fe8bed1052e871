#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "json/record.h"
#include "platform/result.h"

namespace kivo {

struct FilmstripFrame {
  std::uint64_t time_ms = 0;
  std::string thumb_path;

  static constexpr auto json_record() {
    using R = FilmstripFrame;
    return json::record("FilmstripFrame", json::field("time_ms", &R::time_ms),
                        json::field("thumb_path", &R::thumb_path));
  }
};

/// Small pictures spread evenly over a video, in a new folder of the temporary folder.
Result<std::vector<FilmstripFrame>> ffmpeg_extract_filmstrip_frames(
    std::string_view input_path, std::optional<std::uint32_t> frame_count);

/// Where those pictures are taken in a video of at least 1 ms.
std::vector<std::uint64_t> filmstrip_times_ms(std::uint64_t duration_ms,
                                              std::optional<std::uint32_t> frame_count);

}  // namespace kivo
