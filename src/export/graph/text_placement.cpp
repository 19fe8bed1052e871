#include "export/graph/text_placement.h"

#include <algorithm>
#include <optional>

#include "export/graph/filter_text.h"
#include "utils/text.h"

namespace kivo {
namespace {

constexpr double reference_width = 1920;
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

  double line_top(double line) const { return top + line * line_pitch; }
};

/// What the page measured of the text as it showed it, in output pixels.
struct Measurement {
  double width = 0;
  CharOffsets x;
  CharOffsets y;
};

struct Point {
  double x = 0;
  double y = 0;
};

Side side_of(const ClipLayout& layout) {
  std::string align = layout.text_align.value_or("center");
  if (is_vertical(layout)) align.erase(0, vertical_prefix.size());
  if (align == "left") return Side::left;
  return align == "right" ? Side::right : Side::centre;
}

TextBlock measure_block(std::string_view content, const ClipLayout& layout, const Canvas& canvas) {
  const double scale = canvas.width / reference_width;
  const double line_height = layout.line_height.value_or(1.2);
  const bool vertical = is_vertical(layout);

  TextBlock block;
  block.lines = split(content, '\n');
  block.box = canvas.box_of(layout);
  block.side = side_of(layout);
  block.font_size = truncate_to_int(layout.font_size.value_or(50) * scale);
  block.line_pitch = line_height * block.font_size;
  block.half_leading = (line_height - 1) * block.font_size * 0.5;
  block.letter_spacing = layout.letter_spacing.value_or(0) * scale;
  block.nominal_extent =
      static_cast<double>(block.lines.size() - 1) * block.line_pitch + block.font_size;

  if (layout.measured_text_height_ref) {
    block.top = (block.box.height - *layout.measured_text_height_ref * scale) * 0.5;
  } else {
    const double pad = std::max((block.line_pitch - block.font_size) * 0.5, 0.0);
    block.top = pad + (block.box.height - block.nominal_extent) * 0.5;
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
  if (block.side == Side::left) return 0.15 * block.font_size - block.half_leading;
  return block.side == Side::right ? block.half_leading + spare : spare * 0.5;
}

std::vector<TextRun> place_lines(const TextBlock& block) {
  std::string x = "0";
  if (block.side == Side::right) x = fmt::format("{:.1f}-tw", block.box.width);
  if (block.side == Side::centre) x = fmt::format("({:.1f}-tw)/2", block.box.width);

  if (block.lines.size() == 1) {
    return {{block.lines.front(), x, fmt::format("({:.1f}-th)/2", block.box.height)}};
  }
  std::vector<TextRun> runs;
  for (const std::string_view line : block.lines) {
    const double y = block.line_top(static_cast<double>(runs.size()));
    runs.push_back({line, x, fmt::format("{:.1f}", y)});
  }
  return runs;
}

/// `corner(line, index)` gives a character's top left; its em square begins `leading` below that.
template <typename Corner>
std::vector<TextRun> place_characters(const TextBlock& block, double leading, Corner corner) {
  // drawtext puts the top of the ink at y, which would hang a full stop level with the top of a
  // capital. Taking off the glyph's own ascent stands every character on the baseline.
  constexpr double baseline_in_em = 0.88;
  const double baseline = leading + baseline_in_em * block.font_size;

  std::vector<TextRun> runs;
  for (std::size_t line = 0; line < block.lines.size(); ++line) {
    const auto glyphs = characters(block.lines[line]);
    for (std::size_t index = 0; index < glyphs.size(); ++index) {
      const Point at = corner(line, index);
      runs.push_back({glyphs[index].bytes, fmt::format("{:.1f}", at.x),
                      fmt::format("{:.1f}+{:.1f}-ascent", at.y, baseline)});
    }
  }
  return runs;
}

std::vector<TextRun> place_spaced(const TextBlock& block) {
  const double advance = block.font_size + block.letter_spacing;
  return place_characters(block, 0, [&](std::size_t line, std::size_t index) {
    return Point{static_cast<double>(index) * advance, block.line_top(static_cast<double>(line))};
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
  const double left = left_of_columns(block, block.nominal_extent);
  return place_characters(block, 0, [&](std::size_t line, std::size_t index) {
    const auto column = static_cast<double>(block.lines.size() - 1 - line);
    const auto row = static_cast<double>(index);
    return Point{column * block.line_pitch + left + row * block.italic_step, top + row * step};
  });
}

double measured_x(const TextBlock& block, const Measurement& measured, std::size_t line,
                  std::size_t index) {
  return offset_or(measured.x, line, index, static_cast<double>(index) * block.font_size);
}

std::vector<TextRun> place_measured_lines(const TextBlock& block, const Measurement& measured) {
  const double left = left_of_lines(block, measured.width);
  return place_characters(block, block.half_leading, [&](std::size_t line, std::size_t index) {
    return Point{measured_x(block, measured, line, index) + left,
                 block.line_top(static_cast<double>(line))};
  });
}

std::vector<TextRun> place_measured_columns(const TextBlock& block, const Measurement& measured) {
  const double left = left_of_columns(block, measured.width);
  return place_characters(block, 0, [&](std::size_t line, std::size_t index) {
    const double down = offset_or(measured.y, line, index, 0);
    const double lean = down / std::max(block.line_pitch, 1.0) * block.italic_step;
    return Point{measured_x(block, measured, line, index) + left + lean, block.top + down};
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
  return to_ascii_lower(layout.font_style.value_or("normal")) == "italic";
}

TextPlacement place_text(std::string_view content, const ClipLayout& layout, const Canvas& canvas) {
  const TextBlock block = measure_block(content, layout, canvas);
  const std::int32_t font_px = truncate_to_int(block.font_size);
  const bool vertical = is_vertical(layout);
  if (!vertical && layout.letter_spacing.value_or(0) == 0) {
    return {font_px, false, place_lines(block)};
  }
  if (const auto measured = measurement_of(layout, canvas)) {
    const auto place = vertical ? place_measured_columns : place_measured_lines;
    return {font_px, true, place(block, *measured)};
  }
  return {font_px, true, vertical ? place_columns(block) : place_spaced(block)};
}

}  // namespace kivo
