#pragma once

#include "export/graph/layer.h"

namespace kivo {

/// A text clip's picture: one frame, and the box that it is centred on.
struct TextPicture {
  std::string label;
  Box box;
};

/// Draws a text clip over its background box, once.
Result<TextPicture> build_text_picture(const PlannedClip& planned, const Canvas& canvas,
                                       const ExportEnvironment& environment, GraphDraft& draft);

}  // namespace kivo
