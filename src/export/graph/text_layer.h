#pragma once

#include "export/graph/layer.h"

namespace kivo {

/// Draws a text clip over its background box and lays both on the canvas.
Result<void> build_text_clip_layers(const PlannedClip& planned, const Canvas& canvas,
                                    const ExportEnvironment& environment, GraphDraft& draft);

}  // namespace kivo
