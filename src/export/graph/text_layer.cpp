#include "export/graph/text_layer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "export/graph/filter_text.h"
#include "export/graph/text_font.h"
#include "export/graph/text_placement.h"
#include "export/graph/text_style.h"
#include "utils/text.h"

namespace kivo {
namespace {

constexpr std::string_view transparent = "black@0.0";

/// By default drawtext reads % and \ in its text as commands of its own.
std::vector<FilterOption> text_options(std::string_view text) {
  std::vector<FilterOption> options{quoted("text", std::string(text))};
  if (text.find_first_of("%\\") != std::string_view::npos) options.push_back({"expansion", "none"});
  return options;
}

FilterOption background_colour(const TextStyle& style) {
  if (style.background_color == "#000000") return {"c", std::string(transparent)};
  // Despite its name, the stored figure is the transparency.
  const double opacity = (100 - style.background_color_opacity) / 100;
  const int alpha = std::clamp(round_to_int(opacity * 255), 0, 255);
  return colour_option("c", fmt::format("{}{:02X}", style.background_color, alpha));
}

/// drawtext's border lies wholly outside the glyphs, as much of the page's stroke as shows.
std::vector<FilterOption> outline_options(const ClipLayout& layout, const Canvas& canvas) {
  const double width = outline_px(layout, canvas);
  if (width == 0) return {};
  return {{"borderw", shortest_decimal(width)},
          colour_option("bordercolor", text_style_of(layout).outline_color)};
}

std::string shifted(const std::string& position, double pixels) {
  return pixels == 0 ? position : fmt::format("{}+{}", position, shortest_decimal(pixels));
}

constexpr double italic_shear = 0.28;

/// One token as FFmpeg's tokenizer reads it, whatever it holds: quoted, with each quote closing
/// the quotes, escaped and opening them again. sendcmd reads its commands with that tokenizer, and
/// drawtext the options that a command gives it.
std::string quote_token(std::string_view value) {
  std::string token = "'";
  for (const char c : value) {
    if (c == '\0') continue;  // would end the text
    token += c == '\'' ? std::string_view(R"('\'')") : std::string_view(&c, 1);
  }
  return token + "'";
}

/// A drawtext's options as a command gives them afresh. The filter keeps what a command leaves
/// out, so the options that only some runs have are given their defaults.
std::string reinit_arguments(const Filter& drawtext) {
  std::vector<std::string> options;
  for (const FilterOption& option : drawtext.options) {
    options.push_back(fmt::format("{}={}", option.key, quote_token(option.value)));
  }
  if (drawtext.option("expansion") == nullptr) options.emplace_back("expansion=normal");
  if (drawtext.option("borderw") == nullptr) options.emplace_back("borderw=0");
  return fmt::format("{}", fmt::join(options, ":"));
}

/// The lines or characters of one text, each drawn by its own drawtext.
struct GlyphRuns {
  bool by_character = false;
  std::vector<Filter> drawtexts;
};

/// A rectangle of a text's sheet, in its pixels.
struct SheetPart {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

/// The part of the sheet that can show on the canvas once it has been sheared and turned: the rest
/// is never drawn, which for a box many canvases large is nearly all of it. Both filters work about
/// the frame's centre, and the rotation's corners need a few pixels more.
SheetPart visible_part(const SheetPart& sheet, const Box& box, const Canvas& canvas, double radians,
                       bool sheared) {
  constexpr double margin = 4;
  const double cx = box.x + box.width / 2;
  const double cy = box.y + box.height / 2;
  double left = sheet.width;
  double right = 0;
  double top = sheet.height;
  double bottom = 0;
  for (const auto& [x, y] : {std::pair{0.0, 0.0},
                             {canvas.width, 0.0},
                             {0.0, canvas.height},
                             {canvas.width, canvas.height}}) {
    // Undone: the turn about the box's centre.
    const double across = (x - cx) * std::cos(radians) + (y - cy) * std::sin(radians);
    const double down = -(x - cx) * std::sin(radians) + (y - cy) * std::cos(radians);
    left = std::min(left, across + sheet.width / 2);
    right = std::max(right, across + sheet.width / 2);
    top = std::min(top, down + sheet.height / 2);
    bottom = std::max(bottom, down + sheet.height / 2);
  }
  // The shear brings glyphs in from the sides, as far as the part reaches up and down.
  const double lean = sheared ? italic_shear * (bottom - top) / 2 : 0;
  const auto even_down = [](double value) { return 2 * std::floor(value / 2); };
  const auto even_up = [](double value) { return 2 * std::ceil(value / 2); };
  left = std::max(0.0, even_down(left - margin - lean));
  top = std::max(0.0, even_down(top - margin));
  right = std::min(sheet.width, even_up(right + margin + lean));
  bottom = std::min(sheet.height, even_up(bottom + margin));
  // Wholly off the canvas: a corner stands in, and lands off it too.
  if (right <= left || bottom <= top) {
    return {0, 0, std::min(2.0, sheet.width), std::min(2.0, sheet.height)};
  }
  return {left, top, right - left, bottom - top};
}

ClipLayout layout_of(const PlannedClip& planned) {
  return planned.clip->layout.value_or(plain_layout(0.3, 0.4, 0.4, 0.2));
}

/// Writes the statements of the texts of one look; each step answers the label of its result.
/// Their sheets hold one frame for each text, which the placement holds until the next one.
class TextLayer {
 public:
  TextLayer(const PlannedClip& planned, const Canvas& canvas, FilterChain timing, GraphDraft& draft)
      : name_(planned.name),
        layout_(layout_of(planned)),
        canvas_(canvas),
        overhang_(overhang_of(layout_, canvas)),
        timing_(std::move(timing)),
        draft_(&draft) {
    const Box box = canvas_.box_of(layout_);
    sheet_ = {0, 0, round_to_int(box.width) + 2 * overhang_.x,
              round_to_int(box.height) + 2 * overhang_.y};
    part_ = visible_part(sheet_, box, canvas_, radians(), sheared());
  }

  const ClipLayout& layout() const { return layout_; }

  /// Whether the sheet can be widened to hold texts of other boxes: it is neither turned nor
  /// sheared about its centre, and shows no box of its own.
  bool can_share() const {
    return radians() == 0 && !sheared() &&
           background_colour(text_style_of(layout_)).value == transparent;
  }

  /// Everything that its chain takes from a text but the glyphs: texts that agree on it can be
  /// drawn by one chain.
  std::string look() const {
    const auto opacity = opacity_filter(layout_);
    if (can_share()) {
      return fmt::format("shared {} {}", opacity ? print_filter(*opacity) : "", canvas_.fps);
    }
    const Box box = canvas_.box_of(layout_);
    return fmt::format("{} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {}", box.x, box.y,
                       box.width, box.height, overhang_.x, overhang_.y, sheet_.width, sheet_.height,
                       part_.left, part_.top, part_.width, part_.height, radians(), sheared(),
                       opacity ? print_filter(*opacity) : "",
                       background_colour(text_style_of(layout_)).value, canvas_.fps);
  }

  /// Where the drawn part's centre lands: that of the box where the whole sheet is drawn.
  Box placement() const {
    if (shared_) return {shared_->left, shared_->top, shared_->width, shared_->height};
    Box box = canvas_.box_of(layout_);
    const double across = part_.left + part_.width / 2 - sheet_.width / 2;
    const double down = part_.top + part_.height / 2 - sheet_.height / 2;
    box.x += across * std::cos(radians()) - down * std::sin(radians());
    box.y += across * std::sin(radians()) + down * std::cos(radians());
    return box;
  }

  /// The box in this colour, with a transparent rim for what hangs over it. Text stands still, so
  /// it is drawn once, on a single frame that the placement holds.
  std::string add_sheet(std::string_view step, FilterOption colour) {
    if (shared_) {
      FilterChain sheet{{"color",
                         {std::move(colour),
                          {"s", fmt::format("{}x{}", shared_->width, shared_->height)},
                          {"r", shortest_decimal(canvas_.fps)}}}};
      append(sheet, timing_);
      sheet.push_back(format_to("rgba"));
      return add_step({}, step, std::move(sheet));
    }
    if (is_whole()) return add_whole_sheet(step, std::move(colour));
    // The box's own pixels within the drawn part; the rest of the part is clear.
    const Box box = canvas_.box_of(layout_);
    const double left = std::max(overhang_.x, part_.left);
    const double top = std::max(overhang_.y, part_.top);
    const double right = std::min(overhang_.x + round_to_int(box.width), part_.left + part_.width);
    const double bottom =
        std::min(overhang_.y + round_to_int(box.height), part_.top + part_.height);
    if (right <= left || bottom <= top) colour = {"c", std::string(transparent)};
    const bool filled = right > left && bottom > top;
    FilterChain sheet{{"color",
                       {std::move(colour),
                        {"s", filled ? fmt::format("{}x{}", right - left, bottom - top)
                                     : fmt::format("{}x{}", part_.width, part_.height)},
                        {"r", shortest_decimal(canvas_.fps)}}}};
    append(sheet, timing_);
    sheet.push_back(format_to("rgba"));
    if (filled && (right - left < part_.width || bottom - top < part_.height)) {
      sheet.push_back({"pad",
                       {{{}, fmt::format("{}", part_.width)},
                        {{}, fmt::format("{}", part_.height)},
                        {{}, fmt::format("{}", left - part_.left)},
                        {{}, fmt::format("{}", top - part_.top)},
                        {{}, std::string(transparent)}}});
    }
    return add_step({}, step, std::move(sheet));
  }

  std::string add_whole_sheet(std::string_view step, FilterOption colour) {
    const Box box = canvas_.box_of(layout_);
    FilterChain sheet{
        {"color",
         {std::move(colour),
          {"s", fmt::format("{}x{}", round_to_int(box.width), round_to_int(box.height))},
          {"r", shortest_decimal(canvas_.fps)}}}};
    append(sheet, timing_);
    sheet.push_back(format_to("rgba"));
    if (overhang_.x != 0 || overhang_.y != 0) {
      sheet.push_back({"pad",
                       {{{}, fmt::format("iw+2*{}", overhang_.x)},
                        {{}, fmt::format("ih+2*{}", overhang_.y)},
                        {{}, fmt::format("{}", overhang_.x)},
                        {{}, fmt::format("{}", overhang_.y)},
                        {{}, std::string(transparent)}}});
    }
    return add_step({}, step, std::move(sheet));
  }

  /// Where the drawn part lands on the canvas, in whole pixels, as the overlay puts it: on even
  /// ones, truncated, from the figures as the overlay is given them.
  SheetPart landing() const {
    const Box box = placement();
    const auto thousandths = [](double value) { return std::round(value * 1000) / 1000; };
    const auto at = [&](double start, double size, double drawn) {
      return static_cast<double>(
          static_cast<int>(thousandths(start) - (drawn - thousandths(size)) / 2) & ~1);
    };
    return {at(box.x, box.width, part_.width), at(box.y, box.height, part_.height), part_.width,
            part_.height};
  }

  /// From the box's pixels to the drawn part's. The part is sheared about its own centre, where
  /// the whole sheet would be about the box's: the glyphs move by the difference.
  std::pair<double, double> glyph_shift() const {
    const double down = part_.top + part_.height / 2 - sheet_.height / 2;
    return {overhang_.x - part_.left - (sheared() ? italic_shear * down : 0),
            overhang_.y - part_.top};
  }

  /// Draws on a sheet of this part of the canvas, which holds the drawn parts of all the texts.
  void share(const SheetPart& area) { shared_ = area; }

  /// The drawtext filters of one text of this look, one for each line or character, moved on the
  /// sheet by `shift`.
  GlyphRuns runs_of(const PlannedClip& planned, const std::string& font_path,
                    const FontMetrics& metrics, std::pair<double, double> shift) const {
    const ClipLayout layout = layout_of(planned);
    const std::string_view content =
        planned.clip->content ? std::string_view(*planned.clip->content) : "Text";
    const TextPlacement placement = place_text(content, layout, canvas_, metrics);
    const std::vector<FilterOption> font{
        quoted("fontfile", replace_all(font_path, "\\", "/")),
        colour_option("fontcolor", text_style_of(layout).text_color),
        {"fontsize", fmt::format("{}", placement.font_px)}};
    const std::vector<FilterOption> outline = outline_options(layout, canvas_);
    const auto [shift_x, shift_y] = shift;
    GlyphRuns runs{placement.by_character, {}};
    for (const TextRun& run : placement.runs) {
      Filter drawtext{"drawtext", text_options(run.text)};
      drawtext.options.insert(drawtext.options.end(), font.begin(), font.end());
      drawtext.options.push_back({"x", shifted(run.x, shift_x)});
      drawtext.options.push_back({"y", shifted(run.y, shift_y)});
      drawtext.options.insert(drawtext.options.end(), outline.begin(), outline.end());
      runs.drawtexts.push_back(std::move(drawtext));
    }
    return runs;
  }

  /// The glyphs of each text in turn, on its frame of the sheet. A drawtext for each run of the
  /// text with the most is told, as each text's frame comes, the run that it draws now: the chain
  /// costs the filters of one text however many texts it draws.
  std::string add_glyphs(const std::vector<GlyphRuns>& runs_of_texts,
                         std::span<const std::int64_t> frames) {
    std::string layer = add_sheet("raw", {"c", std::string(transparent)});
    std::vector<std::vector<Filter>> texts;
    std::size_t slots = 0;
    const Filter* model = nullptr;
    for (const GlyphRuns& runs : runs_of_texts) {
      slots = std::max(slots, runs.drawtexts.size());
      if (model == nullptr && !runs.drawtexts.empty()) model = &runs.drawtexts.front();
      texts.push_back(runs.drawtexts);
    }
    const bool by_character = runs_of_texts.front().by_character;
    if (model != nullptr) {
      // A text with fewer runs leaves the rest with nothing to draw.
      const auto run_or_blank = [&](std::size_t text, std::size_t slot, const Filter& before) {
        if (slot < texts[text].size()) return texts[text][slot];
        Filter blank = before;
        std::ranges::find(blank.options, "text", &FilterOption::key)->value.clear();
        return blank;
      };
      // The first text's runs, as the filters are made.
      std::vector<Filter> first;
      for (std::size_t slot = 0; slot < slots; ++slot)
        first.push_back(run_or_blank(0, slot, *model));
      std::vector<Filter> drawn = first;
      const std::string prefix = fmt::format("drawtext@text{}_", draft_->nodes.size());
      std::vector<std::string> intervals;
      for (std::size_t text = 1; text < texts.size(); ++text) {
        std::vector<std::string> commands;
        for (std::size_t slot = 0; slot < slots; ++slot) {
          Filter next = run_or_blank(text, slot, drawn[slot]);
          if (next == drawn[slot]) continue;
          commands.push_back(
              fmt::format("{}{} reinit {}", prefix, slot, quote_token(reinit_arguments(next))));
          drawn[slot] = std::move(next);
        }
        if (commands.empty()) continue;
        intervals.push_back(
            fmt::format("{} {}", frame_interval(frames[text]), fmt::join(commands, ",")));
      }
      for (std::size_t slot = 0; slot < slots; ++slot) {
        std::string next =
            fmt::format("v_txt_{}_{}_{}", by_character ? "char" : "line", name_, slot);
        FilterChain chain;
        if (slot == 0 && !intervals.empty()) {
          chain.push_back({"sendcmd", {quoted("c", fmt::format("{}", fmt::join(intervals, ";")))}});
        }
        Filter drawtext = std::move(first[slot]);
        // Named, so that the commands find it.
        if (!intervals.empty()) drawtext.name = prefix + fmt::format("{}", slot);
        chain.push_back(std::move(drawtext));
        draft_->add({{layer}, std::move(chain), {next}});
        layer = std::move(next);
      }
    }

    // Vertical text leans through its placement instead.
    if (sheared()) {
      layer = add_step({layer}, "italic", read_chain("shear=shx=0.28:shy=0.0:fillcolor=black@0.0"));
    }
    // On the finished glyphs, so that the outline does not show through the fill.
    if (const auto opacity = opacity_filter(layout_))
      layer = add_step({layer}, "opacity", {*opacity});
    return layer;
  }

  /// Without a background, the glyphs' own frame.
  std::string add_composition(const std::optional<std::string>& background,
                              const std::string& glyphs) {
    const auto rotation = rotation_filter(radians());
    FilterChain finish;
    if (rotation) finish.push_back(*rotation);
    append(finish, to_output_colours_once());
    if (!background) return add_step({glyphs}, rotation ? "rot" : "comp", std::move(finish));
    FilterChain stack = read_chain("overlay=x=0:y=0:format=auto");
    if (!rotation) {
      append(stack, finish);
      return add_step({*background, glyphs}, "comp", std::move(stack));
    }
    const std::string upright = add_step({*background, glyphs}, "comp", std::move(stack));
    return add_step({upright}, "rot", std::move(finish));
  }

 private:
  /// Vertical text stands upright.
  double radians() const {
    const double radians = is_vertical(layout_) ? 0 : layout_.rotation.value_or(0);
    return rotation_filter(radians) ? radians : 0;
  }
  bool sheared() const { return is_italic(layout_) && !is_vertical(layout_); }
  bool is_whole() const { return part_.width == sheet_.width && part_.height == sheet_.height; }

  std::string add_step(std::vector<std::string> inputs, std::string_view step,
                       FilterChain filters) {
    std::string label = fmt::format("v_txt_{}_{}", step, name_);
    draft_->add({std::move(inputs), std::move(filters), {label}});
    return label;
  }

  /// Commands for sendcmd: the frame's time, from half a frame before it to half a frame after.
  std::string frame_interval(std::int64_t frame) const {
    const auto at = static_cast<double>(frame);
    return fmt::format("{:.6f}-{:.6f}", std::max(0.0, (at - 0.5) / canvas_.fps),
                       (at + 0.5) / canvas_.fps);
  }

  std::string name_;
  ClipLayout layout_;
  Canvas canvas_;
  Overhang overhang_;
  FilterChain timing_;
  GraphDraft* draft_;
  /// The box with the overhang, and the part of it that is drawn.
  SheetPart sheet_;
  SheetPart part_;
  /// Where on the canvas the sheet lies when it holds texts of several boxes.
  std::optional<SheetPart> shared_;
};

}  // namespace

std::string text_look(const PlannedClip& planned, const Canvas& canvas) {
  GraphDraft unused;
  return TextLayer(planned, canvas, {}, unused).look();
}

Result<TextPicture> build_text_pictures(std::span<const TextCue> cues, const Canvas& canvas,
                                        const ExportEnvironment& environment, GraphDraft& draft) {
  // One frame for each text, at the frame where it begins; the first at the export's first frame,
  // since an overlay that has no frame yet to lay holds back the frames that it lays it on. The
  // time is half a frame on, as it is cut down to a whole frame.
  std::vector<std::int64_t> frames;
  std::vector<std::string> terms;
  for (const TextCue& cue : cues) {
    const std::int64_t frame = frames.empty() ? 0 : cue.first_frame;
    if (frame > 0) terms.push_back(fmt::format("eq(N,{})*{}", frames.size(), frame));
    frames.push_back(frame);
  }
  const std::string frame_of_n = terms.empty() ? "0" : balanced_sum(terms);
  FilterChain timing{
      {"trim", {{"end_frame", fmt::format("{}", frames.size())}}},
      {"setpts",
       {{{}, fmt::format("({}+0.5)/({}*TB)", frame_of_n, shortest_decimal(canvas.fps))}}}};
  TextLayer text(*cues.front().planned, canvas, std::move(timing), draft);

  // Texts of other boxes each keep their glyphs where their own sheet would have laid them, on one
  // sheet that reaches over them all.
  std::vector<std::pair<double, double>> shifts(cues.size(), text.glyph_shift());
  if (cues.size() > 1 && text.can_share()) {
    GraphDraft unused;
    std::vector<std::pair<SheetPart, std::pair<double, double>>> own;
    SheetPart area = text.landing();
    double right = area.left + area.width;
    double bottom = area.top + area.height;
    for (const TextCue& cue : cues) {
      const TextLayer alone(*cue.planned, canvas, {}, unused);
      const SheetPart landing = alone.landing();
      area.left = std::min(area.left, landing.left);
      area.top = std::min(area.top, landing.top);
      right = std::max(right, landing.left + landing.width);
      bottom = std::max(bottom, landing.top + landing.height);
      own.emplace_back(landing, alone.glyph_shift());
    }
    area.width = right - area.left;
    area.height = bottom - area.top;
    text.share(area);
    for (std::size_t k = 0; k < cues.size(); ++k) {
      const auto& [landing, shift] = own[k];
      shifts[k] = {shift.first + landing.left - area.left, shift.second + landing.top - area.top};
    }
  }

  std::vector<GlyphRuns> runs;
  for (std::size_t k = 0; k < cues.size(); ++k) {
    const auto font =
        choose_text_font_file(layout_of(*cues[k].planned)).and_then(environment.locate_font);
    if (!font) return fail(font.error());
    runs.push_back(
        text.runs_of(*cues[k].planned, *font, environment.font_metrics(*font), shifts[k]));
  }

  // A clear background would change nothing under the glyphs, and cost a frame and an overlay for
  // every look until the export ends.
  FilterOption colour = background_colour(text_style_of(text.layout()));
  std::optional<std::string> background;
  if (colour.value != transparent) background = text.add_sheet("bg", std::move(colour));
  const std::string glyphs = text.add_glyphs(runs, frames);
  return TextPicture{text.add_composition(background, glyphs), text.placement()};
}

}  // namespace kivo
