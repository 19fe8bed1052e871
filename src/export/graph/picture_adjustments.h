#pragma once

#include "document/document.h"
#include "export/graph/graph_draft.h"

namespace kivo {

/// Adds the filters, for an RGBA picture, of every setting that is not neutral.
void add_picture_adjustments(const VideoAdjustments& adjustments, ClipFilters& filters);

/// Whether FFmpeg can mix the colours for this saturation; the slider's 0 to 200 it always can.
bool saturation_is_exportable(double value);

}  // namespace kivo
