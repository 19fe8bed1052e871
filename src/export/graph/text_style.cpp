/*
 * Fills every absent style value of a clip's layout with its default, so that placement code can
 * read a complete style. Values that are present pass through unchecked, except that a font size
 * of 0 or NaN and a blank family count as absent.
 */
#include "export/graph/text_style.h"

#include <cmath>

#include "platform/fonts.h"
#include "utils/text.h"

namespace kivo {

TextStyle text_style_of(const ClipLayout& layout) {
  // A size of 0 shows the default on the page too.
  const double font_size = layout.font_size.value_or(0);
  // Trimming serves only the test for blanks: a family that has a name keeps the spaces around it.
  const std::string family = layout.font_family.value_or("");
  return {
      .font_size = font_size == 0 || std::isnan(font_size) ? 50 : font_size,
      .font_family = trim(family).empty() ? std::string(default_font_family) : family,
      .font_weight = layout.font_weight.value_or("normal"),
      .font_style = layout.font_style.value_or("normal"),
      .line_height = layout.line_height.value_or(1.2),
      .letter_spacing = layout.letter_spacing.value_or(0),
      .text_align = layout.text_align.value_or("center"),
      .text_color = layout.text_color.value_or("#ffffff"),
      .background_color = layout.background_color.value_or("#000000"),
      .background_color_opacity = layout.background_color_opacity.value_or(50),
      .outline_color = layout.outline_color.value_or("#409eff"),
      .outline_width = layout.outline_width.value_or(4),
      .opacity = layout.opacity.value_or(1),
  };
}

}  // namespace kivo
