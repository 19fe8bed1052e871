#pragma once

#include <string>

#include "document/document.h"

namespace kivo {

/// The size in which the page measures text. A text's sizes are pixels of a frame this wide.
inline constexpr double reference_width = 1920;

/// A text clip's style with every absent value filled in, as the page fills it in: sizes in
/// pixels of the reference frame.
struct TextStyle {
  double font_size = 50;
  std::string font_family;
  std::string font_weight;
  std::string font_style;
  double line_height = 1.2;
  double letter_spacing = 0;
  std::string text_align;
  std::string text_color;
  std::string background_color;
  /// The transparency of the background, in percent.
  double background_color_opacity = 50;
  std::string outline_color;
  /// How far the outline reaches beyond the glyphs.
  double outline_width = 4;
  double opacity = 1;
};

TextStyle text_style_of(const ClipLayout& layout);

}  // namespace kivo
