/*
 * Spreads each track's clips over as many lanes as their overlaps need, lowest first. Clips of one
 * track must stand together in the input, since a change of track closes its lanes. The entries
 * point into `clips`, which must outlive them unchanged.
 */
#include "export/graph/lanes.h"

#include <algorithm>

#include <fmt/format.h>

namespace kivo {

std::vector<Lane> arrange_lanes(const std::vector<PlannedClip>& clips, const LaneWindow& window) {
  std::vector<Lane> lanes;
  std::size_t first_of_track = 0;
  std::vector<std::pair<LaneEntry, std::size_t>> placed;  // with the lane above the track's first

  const auto close_track = [&] {
    std::size_t count = 0;
    // An index above 0 is only taken over an entry one below, so no lane up to the highest is
    // empty.
    for (const auto& entry : placed) count = std::max(count, entry.second + 1);
    for (std::size_t n = 0; n < count; ++n) {
      Lane lane;
      const std::string& track = placed.front().first.planned->track_label;
      lane.label = n == 0 ? track : fmt::format("{}.{}", track, n);
      for (const auto& [entry, index] : placed) {
        if (index == n) lane.entries.push_back(entry);
      }
      std::ranges::sort(lane.entries, {}, &LaneEntry::start);
      lanes.push_back(std::move(lane));
    }
    placed.clear();
  };

  for (std::size_t i = 0; i < clips.size(); ++i) {
    const PlannedClip& planned = clips[i];
    if (i > 0 && planned.track != clips[first_of_track].track) {
      if (!placed.empty()) close_track();
      first_of_track = i;
    }
    const auto span = window(planned);
    if (!span || span->first >= span->second) continue;
    // Above every earlier clip that it overlaps, so that it covers them as it would on a canvas.
    std::size_t index = 0;
    for (const auto& [entry, below] : placed) {
      // Ends are exclusive, so clips that just touch share a lane. With 0-100, 50-150 and 120-200
      // the indexes are 0, 1 and 2: the third must cover the second, though lane 0 is free by
      // then.
      if (entry.start < span->second && span->first < entry.end) index = std::max(index, below + 1);
    }
    placed.push_back({{&planned, span->first, span->second}, index});
  }
  if (!placed.empty()) close_track();
  return lanes;
}

}  // namespace kivo
