#pragma once

#include "export/graph/layer.h"

namespace kivo {

/// Draws a text clip over its background box and lays both on the frames of its slot; answers
/// the label of those.
Result<std::string> build_text_segment(const PlannedClip& planned, const Canvas& canvas,
                                       const Slot& slot, const ExportEnvironment& environment,
                                       GraphDraft& draft);

}  // namespace kivo
