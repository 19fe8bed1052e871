#pragma once

#include "export/graph/layer.h"

namespace kivo {

/// Cuts a video or still out of its input, sizes and adjusts it, and lays it on the frames of its
/// slot; answers the label of those.
std::string build_video_segment(const PlannedClip& planned, const Canvas& canvas, const Slot& slot,
                                GraphDraft& draft);

}  // namespace kivo
