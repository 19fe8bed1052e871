#pragma once

#include "export/graph/layer.h"

namespace kivo {

/// Cuts a video or still out of its input, sizes and adjusts it, and lays it on the canvas.
void build_video_layer(const PlannedClip& planned, const Canvas& canvas, GraphDraft& draft);

}  // namespace kivo
