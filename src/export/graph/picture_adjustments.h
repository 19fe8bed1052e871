#pragma once

#include "document/document.h"
#include "export/graph/graph_draft.h"

namespace kivo {

/// Adds the filters, for an RGBA picture, of every setting that is not neutral.
void add_picture_adjustments(const VideoAdjustments& adjustments, ClipFilters& filters);

}  // namespace kivo
