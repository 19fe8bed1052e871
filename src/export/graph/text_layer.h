#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "export/graph/layer.h"

namespace kivo {

/// The pictures of texts of one look: a frame for each, by the frame where it begins, and the box
/// that they are centred on.
struct TextPicture {
  std::string label;
  Box box;
};

/// A text clip and the frame of the export where it begins.
struct TextCue {
  const PlannedClip* planned = nullptr;
  std::int64_t first_frame = 0;
};

/// What a text's chain takes from it but its words, colours and font: texts of one look, shown
/// one after the other, can be drawn by one chain. Upright texts without a coloured box are of one
/// look whatever their boxes, on a sheet that reaches over them all.
std::string text_look(const PlannedClip& planned, const Canvas& canvas);

/// Draws texts of one look over their background box, once each, in the order of `cues`, whose
/// frames rise. Their labels end in the first one's name.
Result<TextPicture> build_text_pictures(std::span<const TextCue> cues, const Canvas& canvas,
                                        const ExportEnvironment& environment, GraphDraft& draft);

}  // namespace kivo
