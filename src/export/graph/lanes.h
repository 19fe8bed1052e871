#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "export/graph/clip_plan.h"

namespace kivo {

/// A clip and its window in a lane, [start, end) in the lane's unit.
struct LaneEntry {
  const PlannedClip* planned = nullptr;
  std::int64_t start = 0;
  std::int64_t end = 0;
};

/// Clips of one track that never overlap, in time order: FFmpeg joins them into one stream, so
/// a lane costs as much as one clip at a time however many it has. The clips of a track that
/// overlap go to lanes above, a later clip of the track's list above an earlier one.
struct Lane {
  std::string label;
  std::vector<LaneEntry> entries;
};

/// A clip's window in the lane's unit, or nothing for a clip that has no place in these lanes.
using LaneWindow =
    std::function<std::optional<std::pair<std::int64_t, std::int64_t>>(const PlannedClip&)>;

/// Bottom lane first, track by track.
std::vector<Lane> arrange_lanes(const std::vector<PlannedClip>& clips, const LaneWindow& window);

}  // namespace kivo
