/*
 * Runs ffprobe and turns its JSON into a description of a media file. The quick way is a single
 * run whose report goes to the report reader. The full way adds a second run for JPEG pictures,
 * which decodes one frame and swaps width and height if that frame is turned sideways. The
 * orientation text comes from such a decoded frame too, so asking for it costs another run.
 */
#include "lib/media/probe.h"

#include <algorithm>
#include <optional>

#include "lib/media/probe_report.h"
#include "lib/media/tool_files.h"
#include "utils/text.h"
#include "utils/tool_lookup.h"
#include "utils/tool_run.h"

namespace kivo {
namespace {

Result<json::Value> probe_report(std::string_view path, const Args& sections, ToolJob job) {
  const auto output = run_tool(
      "ffprobe",
      join_args({{"-v", "error", "-print_format", "json"}, sections, ffprobe_input_args(path)}),
      job);
  if (!output) return fail(output.error());
  if (!output->status.success()) return fail(output->err);
  auto report = json::parse(output->out);
  if (!report) return fail("ffprobe json parse: {}", report.error());
  return report;
}

/// A photo's EXIF orientation, which ffmpeg and the web view both apply, is reported only for the
/// decoded frame. Nothing for a file without one.
std::optional<json::Value> photo_frame(const MediaInfo& info) {
  // An absent codec name also differs from "mjpeg" and ends here, which spares other files the
  // second run.
  if (!info.is_image || !info.video || info.video->codec_name != "mjpeg") return std::nullopt;
  const auto report =
      probe_report(info.path, {"-show_frames", "-read_intervals", "%+#1"}, ToolJob::frames);
  // A failed run counts as having no frame, so the photo is taken as upright and the probe as a
  // whole still succeeds. The pointer looks into `report`, which must outlive it.
  const auto* frames = report ? (*report)["frames"].get<json::Array>() : nullptr;
  if (frames == nullptr || frames->empty()) return std::nullopt;
  return frames->front();
}

bool is_sideways_photo(const MediaInfo& info) {
  const auto frame = photo_frame(info);
  return frame && is_turned_sideways(*frame);
}

}  // namespace

Result<MediaInfo> probe_media(std::string_view path) {
  auto info = probe_streams(path);
  // `video` is known to be set here, because the check finds no frame without it.
  if (info && is_sideways_photo(*info)) std::swap(info->video->width, info->video->height);
  return info;
}

std::string photo_orientation(const MediaInfo& info) {
  const auto frame = photo_frame(info);
  const auto* side_data = frame ? (*frame)["side_data_list"].get<json::Array>() : nullptr;
  if (side_data == nullptr) return "";
  // The first entry with a matrix wins, and entries without one are passed over.
  for (const json::Value& entry : *side_data) {
    if (const auto matrix = entry["displaymatrix"].as<std::string>()) return *matrix;
  }
  return "";
}

Result<MediaInfo> probe_streams(std::string_view path) {
  if (const auto checked = check_tool_input(path, "Input file"); !checked) {
    return fail(checked.error());
  }
  const auto report = probe_report(path, {"-show_format", "-show_streams"}, ToolJob::probe);
  if (!report) return fail(report.error());
  return read_probe_report(path, *report);
}

Result<MediaFileResult> probe_output(const std::string& path) {
  auto info = probe_media(path);
  if (!info) return fail(info.error());
  return MediaFileResult{path, std::move(*info)};
}

Result<std::string> ffprobe_version() {
  auto command = resolve_tool("ffprobe");
  if (!command) return fail(command.error());
  command->args = {"-version"};
  const auto output = run_tool(*command, ToolJob::probe, "error");
  if (!output) return fail(output.error());
  if (!output->status.success()) return fail(output->err);
  return to_valid_utf8(output->out);
}

}  // namespace kivo
