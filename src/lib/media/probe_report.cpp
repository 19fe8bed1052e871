/*
 * Turns ffprobe's JSON into a MediaInfo without running a tool itself. The container's fields are
 * read first, then one pass over the streams fills in picture and sound: a later stream of the
 * same type replaces the earlier one, while the `first_` fields keep what the first one said. A
 * missing field leaves its optional empty and is not an error. The sideways test serves both the
 * streams here and the decoded frame of a photo.
 */
#include "lib/media/probe_report.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "utils/parse_number.h"

namespace kivo {
namespace {

// Accepts only a value held as an unsigned integer; a text or a decimal gives nothing.
template <class T>
std::optional<T> integer_of(const json::Value& value) {
  if (const auto* number = value.get<std::uint64_t>()) return static_cast<T>(*number);
  return std::nullopt;
}

/// ffprobe prints most of its large numbers as texts.
template <class T>
std::optional<T> integer_or_text_of(const json::Value& value) {
  if (const auto* text = value.get<std::string>()) return parse_number<T>(*text);
  return integer_of<T>(value);
}

std::optional<double> decimal_of(const json::Value& value) {
  // A number is held as one of several kinds, so each is tried in turn after the text form.
  if (const auto* text = value.get<std::string>()) return parse_number<double>(*text);
  if (const auto* number = value.get<double>()) return *number;
  if (const auto* number = value.get<std::int64_t>()) return static_cast<double>(*number);
  return integer_of<double>(value);
}

std::optional<std::uint64_t> milliseconds_of(const json::Value& seconds) {
  const auto value = decimal_of(seconds);
  if (!value) return std::nullopt;
  const double ms = *value * 1000;
  // What a project can hold.
  if (ms >= static_cast<double>(json::largest_u64)) return json::largest_u64;
  // Fractions are dropped, so 1.2345 s gives 1234. The upper limit has to be tested before this
  // cast, as casting a double that does not fit is undefined. A negative time or a NaN fails the
  // comparison and gives 0.
  return ms > 0 ? static_cast<std::uint64_t>(ms) : 0;
}

std::optional<double> frame_rate_of(const json::Value& stream) {
  // The average rate is preferred; the other key is read only when the first gives no rate, as
  // "0/0" does.
  for (const std::string_view key : {"avg_frame_rate", "r_frame_rate"}) {
    if (const auto rate = parse_frame_rate(stream[key].as<std::string>().value_or(""))) return rate;
  }
  return std::nullopt;
}

MediaStreamInfo read_stream(const json::Value& stream) {
  MediaStreamInfo info{
      .codec_type = stream["codec_type"].as<std::string>(),
      .codec_name = stream["codec_name"].as<std::string>(),
      .codec = stream["codec_name"].as<std::string>(),
      .width = integer_of<std::uint32_t>(stream["width"]),
      .height = integer_of<std::uint32_t>(stream["height"]),
      .fps = frame_rate_of(stream),
      .sample_rate = integer_or_text_of<std::uint32_t>(stream["sample_rate"]),
      .channels = integer_of<std::uint32_t>(stream["channels"]),
      .pixel_format = stream["pix_fmt"].as<std::string>(),
  };
  // A stream without this field is treated like one that ffprobe calls "unknown".
  const std::string colour_space = stream["color_space"].as<std::string>().value_or("unknown");
  const bool full_range = stream["color_range"].as<std::string>() == "pc";
  // A full-range picture that says nothing of its coding is read as a photo is, in BT.601, by
  // the web view and by ffmpeg alike, whatever its size.
  info.is_untagged_hd = info.height >= 720U && colour_space == "unknown" && !full_range;
  info.is_bt709 = colour_space == "bt709" && !full_range;
  // The swap comes after the 720-line test, which needs the stored height: a 1280x720 stream
  // turned by 90 degrees is tested with 720 and then reported as 720 wide and 1280 high.
  if (is_turned_sideways(stream)) std::swap(info.width, info.height);
  return info;
}

bool has_disposition(const json::Value& stream, std::string_view name) {
  return integer_of<std::uint64_t>(stream["disposition"][name]) == 1U;
}

bool is_attached_picture(const json::Value& stream) {
  return has_disposition(stream, "attached_pic");
}

// A stream for which this holds makes the attached pictures of the same file mere cover art.
bool is_sound_or_real_video(const json::Value& stream) {
  const auto type = stream["codec_type"].as<std::string>();
  return type == "audio" || (type == "video" && !is_attached_picture(stream));
}

bool is_image_format(std::string_view format_name) {
  // The marks are searched for inside the name, since ffprobe may give a longer one, such as
  // "png_pipe", or several joined by commas.
  constexpr std::array marks{"image2", "png", "mjpeg", "jpeg", "bmp", "webp", "gif", "tiff"};
  return std::ranges::any_of(
      marks, [&](const char* mark) { return format_name.find(mark) != std::string_view::npos; });
}

}  // namespace

MediaInfo read_probe_report(std::string_view path, const json::Value& report) {
  const json::Value& format = report["format"];
  MediaInfo info{
      .path = std::string(path),
      .format_name = format["format_name"].as<std::string>(),
      .format_long_name = format["format_long_name"].as<std::string>(),
      .duration_ms = milliseconds_of(format["duration"]),
      .bit_rate = integer_or_text_of<std::uint64_t>(format["bit_rate"]),
      .size_bytes = integer_or_text_of<std::uint64_t>(format["size"]),
  };
  info.is_image = is_image_format(info.format_name.value_or(""));

  const auto* streams = report["streams"].get<json::Array>();
  if (streams == nullptr) return info;
  // Counts all streams, including cover art that the loop skips.
  info.streams_count = streams->size();
  // Settled before the loop, because a cover may come ahead of the sound. In a song the attached
  // picture is skipped; in a file that holds nothing else it is the medium itself, and the file
  // counts as an image.
  const bool pictures_are_cover_art = std::ranges::any_of(*streams, is_sound_or_real_video);
  for (const json::Value& stream : *streams) {
    const bool attached = is_attached_picture(stream);
    if (attached && pictures_are_cover_art) continue;
    if (attached || has_disposition(stream, "still_image")) info.is_image = true;
    const auto type = stream["codec_type"].as<std::string>();
    // `info.video` is empty only until the first picture stream is stored, so this test must stay
    // ahead of the assignment below. The sound fields depend on the same order.
    if (type == "video" && !info.video) {
      info.first_video_start_seconds = decimal_of(stream["start_time"]);
    }
    if (type == "video") info.video = read_stream(stream);
    if (type == "audio" && !info.audio) {
      info.first_audio_channels = integer_of<std::uint32_t>(stream["channels"]);
      info.first_audio_duration_ms = milliseconds_of(stream["duration"]);
      info.first_audio_start_seconds = decimal_of(stream["start_time"]);
    }
    if (type == "audio") info.audio = read_stream(stream);
  }
  return info;
}

bool is_turned_sideways(const json::Value& stream_or_frame) {
  const auto* side_data = stream_or_frame["side_data_list"].get<json::Array>();
  return side_data != nullptr && std::ranges::any_of(*side_data, [](const json::Value& entry) {
           // Sign and half turns drop out: -90, 90 and 270 all leave 90, while 180 and a missing
           // rotation leave 0.
           return std::fmod(std::abs(decimal_of(entry["rotation"]).value_or(0)), 180) == 90;
         });
}

std::optional<double> parse_frame_rate(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return parse_number<double>(text);
  const auto frames = parse_number<double>(text.substr(0, slash));
  const auto seconds = parse_number<double>(text.substr(slash + 1));
  // "30000/1001" gives about 29.97. A zero after the slash gives nothing, as the division would
  // yield infinity or NaN.
  if (!frames || !seconds || *seconds == 0) return std::nullopt;
  return *frames / *seconds;
}

}  // namespace kivo
