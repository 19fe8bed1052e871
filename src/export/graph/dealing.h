#pragma once

#include <cstdint>
#include <vector>

#include "export/graph/clip_plan.h"

namespace kivo {

/// Gives each clip's picture and sound the pad that holds exactly its stretch of its opening, and
/// answers the nodes that deal the openings' frames out to them.
std::vector<FilterNode> deal_out_frames(std::vector<PlannedClip>& clips, double fps,
                                        std::int64_t canvas_frames);

}  // namespace kivo
