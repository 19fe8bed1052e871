/*
 * Does the timeline arithmetic: where a clip ends, which source time it shows, and how long the
 * project lasts.
 */
#include "document/document.h"

#include <algorithm>
#include <limits>

namespace kivo {

std::uint64_t clip_end_ms(const KivoClip& clip) {
  // The most that can be added to the start without overflow.
  const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - clip.start_ms;
  return clip.start_ms + std::min(clip.duration_ms, room);
}

double source_time_ms(const KivoClip& clip, double timeline_ms) {
  const double speed = clip.speed.value_or(1);
  // Subtracts as doubles, since unsigned times before the clip's start would wrap. With start
  // 1000, in 500 and speed 2, timeline 1500 gives 500 + 500 * 2 = 1500.
  return static_cast<double>(clip.in_ms) +
         (timeline_ms - static_cast<double>(clip.start_ms)) * (speed == 0 ? 1 : speed);
}

std::uint64_t project_duration_ms(const KivoProject& project) {
  std::uint64_t duration_ms = 0;
  for (const KivoTrack& track : project.timeline.tracks) {
    for (const KivoClip& clip : track.clips) duration_ms = std::max(duration_ms, clip_end_ms(clip));
  }
  return duration_ms;
}

}  // namespace kivo
