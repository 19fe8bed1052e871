#include "export/graph/text_placement.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "export/graph/filter_text.h"
#include "export/graph/text_style.h"
#include "utils/text.h"

namespace kivo {
namespace {

constexpr std::string_view vertical_prefix = "vertical-";

enum class Side { left, centre, right };

/// A text's measures in output pixels.
struct TextBlock {
  std::vector<std::string_view> lines;
  Box box;
  Side side = Side::centre;
  double font_size = 0;
  double line_pitch = 0;
  /// Half of what a line is higher than its font.
  double half_leading = 0;
  double letter_spacing = 0;
  /// From the first line's top to the last one's bottom, by the font size alone.
  double nominal_extent = 0;
  /// The top of the first line or, in measured vertical text, of the columns.
  double top = 0;
  /// How far italic vertical text leans over one line pitch.
  double italic_step = 0;
  /// From the top of a line box to its baseline.
  double baseline = 0;

  double line_top(std::size_t line) const { return top + static_cast<double>(line) * line_pitch; }
};

/// What the page measured of the text as it showed it, in output pixels.
struct Measurement {
  double width = 0;
  CharOffsets x;
  CharOffsets y;
};

struct Position {
  std::string x;
  std::string y;
};

Side side_of(const ClipLayout& layout) {
  std::string align = text_style_of(layout).text_align;
  if (is_vertical(layout)) align.erase(0, vertical_prefix.size());
  if (align == "left") return Side::left;
  return align == "right" ? Side::right : Side::centre;
}

/// What the page would measure of a text that it has not shown: its line boxes, or lower where
/// the font reaches below the last of them, since the page's block grows downwards to hold the
/// font's descent but not upwards for its ascent.
double unmeasured_height(const TextBlock& block, const FontMetrics& metrics) {
  const double lines = static_cast<double>(block.lines.size());
  const double last_line_bottom =
      (lines - 1) * block.line_pitch + block.baseline + metrics.descent * block.font_size;
  return std::max(lines * block.line_pitch, last_line_bottom);
}

TextBlock measure_block(std::string_view content, const ClipLayout& layout, const Canvas& canvas,
                        const FontMetrics& metrics) {
  const double scale = canvas.width / reference_width;
  const TextStyle style = text_style_of(layout);
  const bool vertical = is_vertical(layout);

  TextBlock block;
  block.lines = split(content, '\n');
  block.box = canvas.box_of(layout);
  block.side = side_of(layout);
  block.font_size = truncate_to_int(style.font_size * scale);
  block.line_pitch = style.line_height * block.font_size;
  block.half_leading = (style.line_height - 1) * block.font_size * 0.5;
  block.letter_spacing = style.letter_spacing * scale;
  block.nominal_extent =
      static_cast<double>(block.lines.size() - 1) * block.line_pitch + block.font_size;
  // The page centres the font's ascent and descent in each line, whatever its height.
  block.baseline = (block.line_pitch + (metrics.ascent - metrics.descent) * block.font_size) * 0.5;

  if (vertical) {
    block.top =
        layout.measured_text_height_ref
            ? (block.box.height - *layout.measured_text_height_ref * scale) * 0.5
            : std::max(block.half_leading, 0.0) + (block.box.height - block.nominal_extent) * 0.5;
  } else {
    const double height = layout.measured_text_height_ref ? *layout.measured_text_height_ref * scale
                                                          : unmeasured_height(block, metrics);
    block.top = (block.box.height - height) * 0.5;
  }
  if (vertical && is_italic(layout)) block.italic_step = std::max(0.18 * block.line_pitch, 0.0);
  return block;
}

std::optional<Measurement> measurement_of(const ClipLayout& layout, const Canvas& canvas) {
  if (!layout.measured_text_width_ref || !layout.measured_text_height_ref ||
      !layout.char_x_offsets_ref || !layout.char_y_offsets_ref) {
    return std::nullopt;
  }
  return Measurement{*layout.measured_text_width_ref * (canvas.width / reference_width),
                     scale_offsets_to_output(*layout.char_x_offsets_ref, canvas.width),
                     scale_offsets_to_output(*layout.char_y_offsets_ref, canvas.width)};
}

double offset_or(const CharOffsets& offsets, std::size_t line, std::size_t index, double fallback) {
  return line < offsets.size() && index < offsets[line].size() ? offsets[line][index] : fallback;
}

double left_of_lines(const TextBlock& block, double width) {
  const double spare = block.box.width - width;
  if (block.side == Side::left) return 0;
  return block.side == Side::right ? spare : spare * 0.5;
}

/// Columns at a side of the box give up their leading, so that the characters meet the edge.
double left_of_columns(const TextBlock& block, double width) {
  const double spare = block.box.width - width;
  if (block.side == Side::left) return -block.half_leading;
  return block.side == Side::right ? block.half_leading + spare : spare * 0.5;
}

std::string pixels(double value) {
  return fmt::format("{:.1f}", value);
}

/// drawtext puts the top of the ink at y, which would hang a full stop level with the top of a
/// capital. Taking off the run's own ascent stands it on the baseline.
std::string on_baseline(double baseline) {
  return pixels(baseline) + "-ascent";
}

/// Upright characters of vertical text stand in em squares of the default font.
std::string in_em_square(const TextBlock& block, double em_top) {
  constexpr double baseline_in_em = 0.88;
  return on_baseline(em_top + baseline_in_em * block.font_size);
}

std::string on_line(const TextBlock& block, std::size_t line) {
  return on_baseline(block.line_top(line) + block.baseline);
}

std::vector<TextRun> place_lines(const TextBlock& block) {
  std::string x = "0";
  if (block.side == Side::right) x = fmt::format("{:.1f}-tw", block.box.width);
  if (block.side == Side::centre) x = fmt::format("({:.1f}-tw)/2", block.box.width);

  std::vector<TextRun> runs;
  for (std::size_t line = 0; line < block.lines.size(); ++line) {
    runs.push_back({block.lines[line], x, on_line(block, line)});
  }
  return runs;
}

/// `position_of(line, index)` places one character.
template <class PositionOf>
std::vector<TextRun> place_characters(const TextBlock& block, PositionOf position_of) {
  std::vector<TextRun> runs;
  for (std::size_t line = 0; line < block.lines.size(); ++line) {
    const auto glyphs = characters(block.lines[line]);
    for (std::size_t index = 0; index < glyphs.size(); ++index) {
      Position at = position_of(line, index);
      runs.push_back({glyphs[index].bytes, std::move(at.x), std::move(at.y)});
    }
  }
  return runs;
}

std::vector<TextRun> place_spaced(const TextBlock& block) {
  const double advance = block.font_size + block.letter_spacing;
  return place_characters(block, [&](std::size_t line, std::size_t index) {
    return Position{pixels(static_cast<double>(index) * advance), on_line(block, line)};
  });
}

std::size_t max_line_chars(const std::vector<std::string_view>& lines) {
  std::size_t longest = 0;
  for (const std::string_view line : lines) longest = std::max(longest, characters(line).size());
  return longest;
}

/// The first line is the rightmost column.
std::vector<TextRun> place_columns(const TextBlock& block) {
  const double step = block.letter_spacing + 0.85 * block.line_pitch;
  const auto longest = static_cast<double>(max_line_chars(block.lines));
  const double top = (block.box.height - longest * step) * 0.5;
  const double inset = block.side == Side::left ? 0.15 * block.font_size : 0;
  const double left = left_of_columns(block, block.nominal_extent) + inset;
  return place_characters(block, [&](std::size_t line, std::size_t index) {
    const auto column = static_cast<double>(block.lines.size() - 1 - line);
    const auto row = static_cast<double>(index);
    return Position{pixels(column * block.line_pitch + left + row * block.italic_step),
                    in_em_square(block, top + row * step)};
  });
}

std::vector<TextRun> place_measured_lines(const TextBlock& block, const Measurement& measured) {
  const double left = left_of_lines(block, measured.width);
  return place_characters(block, [&](std::size_t line, std::size_t index) {
    const double unmeasured = static_cast<double>(index) * block.font_size;
    return Position{pixels(offset_or(measured.x, line, index, unmeasured) + left),
                    on_line(block, line)};
  });
}

/// Characters are centred in their column, as the page shows them. The measured x offsets would
/// not do: they give a box as wide as the font is high, which begins outside the text's own box.
std::vector<TextRun> place_measured_columns(const TextBlock& block, const Measurement& measured) {
  const double left = left_of_columns(block, measured.width);
  // A final line feed opens no column on the page.
  const auto columns =
      static_cast<double>(block.lines.size() - (block.lines.back().empty() ? 1 : 0));
  return place_characters(block, [&](std::size_t line, std::size_t index) {
    const double centre = left + (columns - static_cast<double>(line) - 0.5) * block.line_pitch;
    const double down = offset_or(measured.y, line, index, 0);
    const double lean = down / std::max(block.line_pitch, 1.0) * block.italic_step;
    return Position{pixels(centre + lean) + "-tw/2", in_em_square(block, block.top + down)};
  });
}

}  // namespace

CharOffsets scale_offsets_to_output(CharOffsets offsets, double output_width) {
  const double scale = output_width / reference_width;
  for (auto& line : offsets) {
    for (double& offset : line) offset *= scale;
  }
  return offsets;
}

bool is_vertical(const ClipLayout& layout) {
  return layout.text_align && layout.text_align->starts_with(vertical_prefix);
}

bool is_italic(const ClipLayout& layout) {
  return to_ascii_lower(text_style_of(layout).font_style) == "italic";
}

double outline_px(const ClipLayout& layout, const Canvas& canvas) {
  const double width = text_style_of(layout).outline_width;
  if (!(width > 0)) return 0;
  // drawtext takes whole pixels; a thin outline still shows, as it does in a small preview.
  return std::max(1.0, std::round(width * canvas.width / reference_width));
}

Overhang overhang_of(const ClipLayout& layout, const Canvas& canvas) {
  if (!layout.measured_text_height_ref) return {};
  const TextBlock block = measure_block("", layout, canvas, {});
  const double ink = std::min(outline_px(layout, canvas), 500.0) + 0.4 * block.font_size;
  const double lean = is_italic(layout) ? 0.18 * block.box.height : 0;
  const double crowding = std::max(-block.half_leading, 0.0);
  // Even, so that the layer keeps its place on the grid of the colour planes.
  const auto even = [](double size) { return 2 * std::ceil(std::clamp(size, 0.0, 1000.0) / 2); };
  return {even(ink + lean + std::abs(block.half_leading)), even(ink + crowding)};
}

TextPlacement place_text(std::string_view content, const ClipLayout& layout, const Canvas& canvas,
                         const FontMetrics& metrics) {
  const TextBlock block = measure_block(content, layout, canvas, metrics);
  const std::int32_t font_px = truncate_to_int(block.font_size);
  const bool vertical = is_vertical(layout);
  if (!vertical && text_style_of(layout).letter_spacing == 0) {
    return {font_px, false, place_lines(block)};
  }
  if (const auto measured = measurement_of(layout, canvas)) {
    const auto place = vertical ? place_measured_columns : place_measured_lines;
    return {font_px, true, place(block, *measured)};
  }
  return {font_px, true, vertical ? place_columns(block) : place_spaced(block)};
}

}  // namespace kivo
