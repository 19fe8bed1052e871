#pragma once

#include "export/graph/clip_plan.h"

namespace kivo {

/// A clip at the export's frame rate and speed, well inside its file, whose picture stays upright,
/// opaque and inside the canvas: each decoded frame is one frame of the export, and the clip needs
/// no filter that holds a frame. FFmpeg keeps each frame that such a filter held at a clip's end
/// until the export ends, which hundreds of cuts cannot afford.
bool plays_frame_for_frame(const PlannedClip& planned, const SourceFacts& facts,
                           const ExportConfig& config);

}  // namespace kivo
