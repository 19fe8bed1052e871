#pragma once

#include <cstdint>
#include <vector>

#include "export/graph/clip_plan.h"

namespace kivo {

/// Puts the pictures of the clips that read an opening on the export's clock before they are
/// dealt out: each frame of the file is given the moment that its clip shows it, and `fps`
/// chooses, for each frame of the export, the last frame at or before it. So each clip's part
/// holds exactly the frames of its slot, and no clip needs a filter that asks for frames before
/// it plays: FFmpeg would feed such a filter by piling up the frames of the clips before it.
/// `clock_cuts` gets each reader's stretch of the result, in the readers' order.
FilterChain clock_chain(const std::vector<PlannedClip*>& readers, double fps,
                        std::int64_t canvas_frames, std::vector<SourceCut>& clock_cuts);

}  // namespace kivo
