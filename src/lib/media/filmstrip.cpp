/*
 * Takes small JPEG pictures at even steps through a video, with one ffmpeg run for each picture,
 * or more where a seek lands past the last frame. The input is checked and probed first, because
 * the times are worked out from the probed duration. The first picture that fails ends the call
 * with its error, so a partial list is not returned.
 */
#include "lib/media/filmstrip.h"

#include <algorithm>
#include <cmath>

#include "lib/media/probe.h"
#include "lib/media/tool_files.h"
#include "platform/files.h"
#include "utils/tool_output.h"
#include "utils/tool_run.h"

namespace kivo {
namespace {

// Upper limit by length: 1199 ms allows 6 frames, 1200 to 2499 ms allow 8, and 2500 ms or more
// allow 12.
std::uint32_t most_frames(std::uint64_t duration_ms) {
  if (duration_ms < 1200) return 6;
  return duration_ms < 2500 ? 8 : 12;
}

Result<void> write_frames(std::string_view input_path, std::uint64_t from_ms, const Args& which,
                          std::string_view picture) {
  const std::string seek = fmt::format("{:.3f}", static_cast<double>(from_ms) / 1000);
  // "-ss" stands before the input, so ffmpeg seeks in the file instead of decoding everything up
  // to that time. The height follows from the width of 200, and -2 keeps it even.
  const auto output = run_tool("ffmpeg",
                               join_args({{"-y", "-ss", seek},
                                          ffmpeg_input_args(input_path),
                                          which,
                                          {"-vf", "scale=200:-2"},
                                          ffmpeg_output_args(picture)}),
                               ToolJob::frames);
  if (!output) return fail(output.error());
  if (!output->status.success()) {
    return fail("ffmpeg failed to extract filmstrip frame. stderr: {}",
                failure_reason(output->err));
  }
  return {};
}

Result<void> extract_frame(std::string_view input_path, std::uint64_t time_ms,
                           const std::string& picture) {
  auto written = write_frames(input_path, time_ms, {"-frames:v", "1"}, picture);
  // Past the start of the last frame ffmpeg succeeds without writing anything. Start earlier and
  // let each frame overwrite the one before, going further back if the sound outlasts the picture.
  for (std::uint64_t step_ms = 500; written && !path_exists(picture); step_ms *= 2) {
    // The start has been tried as well, so there is nothing earlier to go back to.
    if (time_ms == 0) return fail("Output file was not created");
    // The step doubles on each round: from 5000 ms the runs start at 4500, 3500, 1500 and 0.
    // Without the minimum the unsigned time would wrap below zero.
    time_ms -= std::min(step_ms, time_ms);
    written = write_frames(input_path, time_ms, {"-update", "1"}, picture);
  }
  return written;
}

}  // namespace

Result<std::vector<FilmstripFrame>> ffmpeg_extract_filmstrip_frames(
    std::string_view input_path, std::optional<std::uint32_t> frame_count) {
  if (!path_exists(input_path)) return fail("Input file does not exist");
  if (const auto checked = check_tool_input(input_path, "Input file"); !checked) {
    return fail(checked.error());
  }
  const auto info = probe_media(input_path);
  if (!info) return fail(info.error());
  if (info->is_image || !info->video) {
    return fail("Filmstrip extraction requires a valid video file");
  }
  if (!info->duration_ms) return fail("Video duration is missing");
  if (*info->duration_ms == 0) return fail("Video duration is invalid");

  const auto temp_dir = run_temp_dir();
  if (!temp_dir) return fail("Failed to create filmstrip temp dir: {}", temp_dir.error());
  const fs::path folder = *temp_dir / output_name(input_path, "filmstrip", "_filmstrip_", "");
  if (const auto created = create_folders(folder); !created) {
    return fail("Failed to create filmstrip temp dir: {}", created.error());
  }

  std::vector<FilmstripFrame> frames;
  for (const std::uint64_t time_ms : filmstrip_times_ms(*info->duration_ms, frame_count)) {
    std::string picture = folder / fmt::format("frame_{:02}.jpg", frames.size());
    if (const auto taken = extract_frame(input_path, time_ms, picture); !taken) {
      return fail(taken.error());
    }
    // Keeps the time that was asked for, even if the picture was found from an earlier start.
    frames.push_back({time_ms, std::move(picture)});
  }
  return frames;
}

std::vector<std::uint64_t> filmstrip_times_ms(std::uint64_t duration_ms,
                                              std::optional<std::uint32_t> frame_count) {
  // No count means 10 and zero becomes 1. The length limit still applies: for 2000 ms, 10 becomes
  // 8.
  const std::uint32_t count = std::clamp(frame_count.value_or(10), 1U, most_frames(duration_ms));
  const double lead_in_ms = duration_ms > 1500 ? 150 : 0;
  // The last time is the video's last millisecond, not its end. For 10000 ms and 5 frames the span
  // is 9849 and the times are 150, 2612, 5075, 7537 and 9999. The subtraction is unsigned, so a
  // duration of zero must be turned away beforehand.
  const double span_ms = static_cast<double>(duration_ms - 1) - lead_in_ms;
  std::vector<std::uint64_t> times_ms;
  for (std::uint32_t index = 0; index < count; ++index) {
    // A single frame comes from the middle; dividing by count - 1 would be 0 / 0 there.
    const double fraction = count == 1 ? 0.5 : static_cast<double>(index) / (count - 1);
    times_ms.push_back(std::llround(fraction * span_ms + lead_in_ms));
  }
  return times_ms;
}

}  // namespace kivo
