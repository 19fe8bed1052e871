#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/graph/layer.h"
#include "platform/fonts.h"

// Where the lines or characters of a text go inside its box.
namespace kivo {

/// A line or a single character, and drawtext's expressions for its position.
struct TextRun {
  std::string_view text;
  std::string x;
  std::string y;
};

struct TextPlacement {
  std::int32_t font_px = 0;
  bool by_character = false;
  std::vector<TextRun> runs;
};

using CharOffsets = std::vector<std::vector<double>>;

/// From the frame in which the page measures text, 1920 pixels wide, to the output.
CharOffsets scale_offsets_to_output(CharOffsets offsets, double output_width);

/// Room around a text's box, in pixels on each side.
struct Overhang {
  double x = 0;
  double y = 0;
};

/// The page fits the box of a measured text so tightly that outline, descenders and italics reach
/// beyond it.
Overhang overhang_of(const ClipLayout& layout, const Canvas& canvas);

bool is_vertical(const ClipLayout& layout);
bool is_italic(const ClipLayout& layout);

/// The outline's width in whole pixels of the output; 0 for none.
double outline_px(const ClipLayout& layout, const Canvas& canvas);

/// The runs are views into `content`; `metrics` are those of the font that draws it.
TextPlacement place_text(std::string_view content, const ClipLayout& layout, const Canvas& canvas,
                         const FontMetrics& metrics);

}  // namespace kivo
