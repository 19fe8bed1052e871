#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json/record.h"

namespace kivo {

struct MediaStreamInfo {
  std::optional<std::string> codec_type;
  std::optional<std::string> codec_name;
  std::optional<std::string> codec;
  /// As displayed, which for a rotated picture is not as stored.
  std::optional<std::uint32_t> width;
  std::optional<std::uint32_t> height;
  std::optional<double> fps;
  std::optional<std::uint32_t> sample_rate;
  std::optional<std::uint32_t> channels;
  /// For the core's own use; not sent to the page.
  std::optional<std::string> pixel_format;
  /// Likewise: 720 lines or more as stored, not at full range, and no word on how the colours
  /// are coded.
  bool is_untagged_hd = false;
  /// Likewise: said to be coded in BT.709, and not at full range.
  bool is_bt709 = false;

  static constexpr auto json_record() {
    using R = MediaStreamInfo;
    return json::record("MediaStreamInfo", json::field("codec_type", &R::codec_type),
                        json::field("codec_name", &R::codec_name), json::field("codec", &R::codec),
                        json::field("width", &R::width), json::field("height", &R::height),
                        json::field("fps", &R::fps), json::field("sample_rate", &R::sample_rate),
                        json::field("channels", &R::channels));
  }
};

struct MediaInfo {
  std::string path;
  std::optional<std::string> format_name;
  std::optional<std::string> format_long_name;
  std::optional<std::uint64_t> duration_ms;
  std::optional<std::uint64_t> bit_rate;
  std::optional<std::uint64_t> size_bytes;
  std::optional<MediaStreamInfo> video;
  std::optional<MediaStreamInfo> audio;
  std::uint64_t streams_count = 0;
  bool is_image = false;
  /// Not sent to the page. `audio` is the last sound stream, but an export plays the first.
  std::optional<std::uint32_t> first_audio_channels;
  std::optional<std::uint64_t> first_audio_duration_ms;
  /// On the file's own clock, of the first picture and the first sound stream.
  std::optional<double> first_video_start_seconds;
  std::optional<double> first_audio_start_seconds;

  static constexpr auto json_record() {
    using R = MediaInfo;
    return json::record(
        "MediaInfo", json::field("path", &R::path), json::field("format_name", &R::format_name),
        json::field("format_long_name", &R::format_long_name),
        json::field("duration_ms", &R::duration_ms), json::field("bit_rate", &R::bit_rate),
        json::field("size_bytes", &R::size_bytes), json::field("video", &R::video),
        json::field("audio", &R::audio), json::field("streams_count", &R::streams_count),
        json::field("is_image", &R::is_image));
  }
};

/// A file that a command has made.
struct MediaFileResult {
  std::string path;
  MediaInfo media_info;

  static constexpr auto json_record() {
    using R = MediaFileResult;
    return json::record("MediaFileResult", json::field("path", &R::path),
                        json::field("media_info", &R::media_info));
  }
};

}  // namespace kivo
