/*
 * Checks the canvas, the clip's rate and speed, its margin in the file and its layout, and rejects
 * the clip at the first that fails.
 */
#include "export/graph/frame_for_frame.h"

#include <algorithm>
#include <cmath>

#include "export/graph/layer.h"

namespace kivo {
namespace {

bool is_whole(double value, double whole) {
  return std::abs(value - whole) < 1e-9;
}

}  // namespace

bool plays_frame_for_frame(const PlannedClip& planned, const SourceFacts& facts,
                           const ExportConfig& config) {
  const KivoClip& clip = *planned.clip;
  // An unknown rate of 0 fails here. At 30 fps the tolerance is 0.003, so 29.97 fails too.
  if (!shows_video(planned.picture) || facts.is_still || config.width % 2 != 0 ||
      config.height % 2 != 0 || std::abs(facts.frame_rate - config.fps) > config.fps * 1e-4 ||
      !is_whole(clip.speed.value_or(1), 1)) {
    return false;
  }
  // Rounded up: 30 fps gives 34 ms. An unknown file duration of 0 fails the next test.
  const std::uint64_t frame_ms = 1000 / std::max<std::uint64_t>(1, config.fps) + 1;
  if (clip.in_ms + clip.duration_ms + frame_ms > facts.duration_ms) return false;

  const ClipLayout layout = clip.layout.value_or(default_layout(planned.picture));
  if (opacity_filter(layout) || rotation_filter(layout.rotation.value_or(0))) return false;
  const auto inside = [](double start, double box, double scale, double side) {
    const double drawn = drawn_size(box, scale);
    // Scaling keeps the box's centre: an even box of 400 at 100, drawn 600 wide, starts at 0.
    const double left = start - (drawn - even_size(box)) / 2;
    return left >= 0 && left + drawn <= side;
  };
  const double width = config.width;
  const double height = config.height;
  return inside(layout.x * width, layout.w * width, layout.scale_x.value_or(1), width) &&
         inside(layout.y * height, layout.h * height, layout.scale_y.value_or(1), height);
}

}  // namespace kivo
