#include "export/graph/subtitles.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "export/graph/filter_text.h"
#include "utils/text.h"

namespace kivo {
namespace {

// The page's look of a cue, in fractions of the frame and of the cue's font size.
constexpr double font_of_height = 0.05;
constexpr double margin_of_width = 0.05;
constexpr double line_height = 1.2;
constexpr double shadow_drop_em = 1.0 / 12;
constexpr double shadow_blur_em = 1.0 / 6;
constexpr double halo_blur_em = 1.0 / 12;
/// libass blurs by this many of its units for a CSS blur radius of one pixel.
constexpr double blur_per_radius = 0.5;

/// A time of the script, in its hundredths of a second. libass is given each frame's time in
/// milliseconds, so a time just before the frame that the page first shows it at, or stops at,
/// keeps the two in step to the frame.
std::string script_time(std::uint64_t ms, double fps) {
  const double frame_ms = 1000 / fps;
  auto centiseconds = static_cast<std::uint64_t>(std::llround(static_cast<double>(ms) / 10));
  if (frame_ms > 11) {
    const double frame = std::ceil(static_cast<double>(ms) / frame_ms - 1e-9);
    centiseconds =
        static_cast<std::uint64_t>(std::max(0.0, std::floor((frame * frame_ms - 1) / 10)));
  }
  const std::uint64_t seconds = centiseconds / 100;
  return fmt::format("{}:{:02}:{:02}.{:02}", seconds / 3600, seconds % 3600 / 60, seconds % 60,
                     centiseconds % 100);
}

bool is_space(char32_t c) {
  return c == ' ' || c == '\t';
}

/// Ideographs, kana and hangul: a line may break beside any of them.
bool is_wide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

/// Marks that stay with what stands before them, or after them.
bool closes(char32_t c) {
  return std::u32string_view(
             U",.!?:;)]}%\u3001\u3002\u300D\u300F\u3011\uFF09\uFF0C\uFF0E\uFF01"
             U"\uFF1F\uFF1A\uFF1B\u30FC\u3005\u30FB")
             .find(c) != std::u32string_view::npos;
}
bool opens(char32_t c) {
  return std::u32string_view(U"([{\u300C\u300E\u3010\uFF08").find(c) != std::u32string_view::npos;
}
bool is_digit(char32_t c) {
  return c >= '0' && c <= '9';
}

/// Whether a line may break between two characters, as the page breaks a subtitle's lines.
bool breaks_between(char32_t before, char32_t after, char32_t ahead_of_before) {
  if (is_space(after)) return false;
  if (is_space(before)) return true;
  if (before == '-') return !is_space(ahead_of_before) && ahead_of_before != 0 && !is_digit(after);
  return (is_wide(before) || is_wide(after)) && !closes(after) && !opens(before);
}

/// The em of a character that the font lacks, drawn in a font that the system picks.
double stand_in_em(char32_t c) {
  return is_wide(c) ? 1.0 : 0.6;
}

/// The lines that the page sets for one line of a cue in a frame this many ems wide: it breaks
/// between words, the last that fits on each line, and a word wider than the frame stands alone.
/// The spaces at a break are not drawn.
std::vector<std::string> wrapped(std::string_view line, double width_em,
                                 const FontAdvances& advances) {
  const std::vector<Character> all = characters(line);
  std::vector<std::string> lines;
  std::size_t first = 0;    // of the line being filled
  double filled = 0;        // its width, with its spaces at the end
  double inked = 0;         // and without them
  std::size_t segment = 0;  // the start of the piece that cannot break
  double segment_width = 0;
  double segment_inked = 0;
  const auto text_of = [&](std::size_t from, std::size_t to) {
    while (to > from && is_space(all[to - 1].code_point)) --to;
    if (from == to) return std::string();
    return std::string(all[from].bytes.begin(), all[to - 1].bytes.end());
  };
  const auto close_segment = [&](std::size_t end) {
    if (first < segment && inked > 0 && filled + segment_inked > width_em + 1e-9) {
      lines.push_back(text_of(first, segment));
      first = segment;
      filled = inked = 0;
    }
    if (segment_inked > 0) inked = filled + segment_inked;
    filled += segment_width;
    segment = end;
    segment_width = segment_inked = 0;
  };
  for (std::size_t i = 0; i < all.size(); ++i) {
    const char32_t c = all[i].code_point;
    const double em =
        is_space(c) ? advances.of(' ').value_or(0.28) : advances.of(c).value_or(stand_in_em(c));
    segment_width += em;
    if (!is_space(c)) segment_inked = segment_width;
    if (i + 1 < all.size() &&
        breaks_between(c, all[i + 1].code_point, i > 0 ? all[i - 1].code_point : 0)) {
      close_segment(i + 1);
    }
  }
  close_segment(all.size());
  // The last line keeps its spaces, as a line that never wrapped does.
  lines.emplace_back(first < all.size() ? std::string(all[first].bytes.begin(), line.end())
                                        : std::string());
  return lines;
}

/// libass reads {overrides} and \N, \n and \h in a line of text.
std::string as_plain_text(std::string_view line) {
  constexpr std::string_view joiner = "\u2060";
  std::string plain;
  for (const char c : line) {
    if (c == '\0' || c == '\r') continue;
    if (c == '{' || c == '}') plain += '\\';
    plain += c;
    if (c == '\\') plain += joiner;
  }
  return plain;
}

std::string colour(std::string_view alpha_and_bgr) {
  return fmt::format("&H{}", alpha_and_bgr);
}

std::string header(const SubtitleFrame& frame) {
  const double font_px = font_of_height * frame.height;
  const double size = font_px * (frame.metrics.cell_ascent + frame.metrics.cell_descent);
  const double margin = margin_of_width * frame.width;
  return fmt::format(
      "[Script Info]\nScriptType: v4.00+\nPlayResX: {}\nPlayResY: {}\nWrapStyle: 2\n"
      "ScaledBorderAndShadow: yes\n\n[V4+ Styles]\n"
      "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
      "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
      "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
      "Style: Cue,{},{:.3f},{},{},{},{},0,0,0,0,100,100,0,0,1,0,0,2,{},{},0,1\n\n"
      "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
      "Text\n",
      // A comma would end the style's field.
      round_to_int(frame.width), round_to_int(frame.height), replace_all(frame.family, ",", " "),
      size, colour("00FFFFFF"), colour("00FFFFFF"), colour("00000000"), colour("33000000"),
      round_to_int(margin), round_to_int(margin));
}

/// Each line stands on its own baseline, as the page sets the lines of a cue, those that it wraps
/// included: libass would set them closer, and wraps by rules of its own. Under the glyphs, their
/// halo; under that, their soft drop shadow.
std::string events(const SubtitleCue& cue, const SubtitleFrame& frame) {
  const FontMetrics& metrics = frame.metrics;
  const double font_px = font_of_height * frame.height;
  const double pitch = line_height * font_px;
  const double bottom = frame.height - margin_of_width * frame.width;
  const double below_baseline =
      (pitch - (metrics.ascent + metrics.descent) * font_px) * 0.5 + metrics.descent * font_px;
  const std::string start = script_time(cue.start_ms, frame.fps);
  const std::string end = script_time(cue.end_ms, frame.fps);

  std::vector<std::string> texts;
  const double width_em = (1 - 2 * margin_of_width) * frame.width / font_px;
  for (const std::string_view line : split(cue.text, '\n')) {
    std::ranges::move(wrapped(line, width_em, frame.advances), std::back_inserter(texts));
  }
  std::string lines;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string text = as_plain_text(texts[i]);
    if (text.find_first_not_of(" \t") == std::string::npos) continue;
    const double baseline =
        bottom - static_cast<double>(texts.size() - 1 - i) * pitch - below_baseline;
    const std::string at = fmt::format("\\an2\\pos({:.1f},{:.1f})", frame.width / 2,
                                       baseline + metrics.cell_descent * font_px);
    lines += fmt::format(
        "Dialogue: 0,{},{},Cue,,0,0,0,,{{{}\\1a&HFF&\\bord0\\xshad0\\yshad{:.2f}\\blur{:.2f}}}{}\n",
        start, end, at, shadow_drop_em * font_px, shadow_blur_em * font_px * blur_per_radius, text);
    lines += fmt::format("Dialogue: 1,{},{},Cue,,0,0,0,,{{{}\\bord{:.2f}\\shad0\\blur{:.2f}}}{}\n",
                         start, end, at, halo_blur_em * font_px * 0.25,
                         halo_blur_em * font_px * blur_per_radius, text);
  }
  return lines;
}

}  // namespace

void collect_cues(const KivoClip& clip, std::vector<SubtitleCue>& cues) {
  const std::uint64_t clip_end = clip_end_ms(clip);
  const auto add = [&](std::uint64_t start_ms, std::uint64_t end_ms, const std::string& text) {
    SubtitleCue cue{std::max(start_ms, clip.start_ms), std::min(end_ms, clip_end), text};
    if (cue.start_ms < cue.end_ms) cues.push_back(std::move(cue));
  };

  if (!clip.subtitle_items) {
    add(clip.start_ms, clip_end, clip.content.value_or(""));
    return;
  }
  for (const SubtitleItem& item : *clip.subtitle_items) add(item.start_ms, item.end_ms, item.text);
}

std::string format_subtitles(std::vector<SubtitleCue> cues, const SubtitleFrame& frame) {
  std::ranges::stable_sort(cues, {}, &SubtitleCue::start_ms);
  std::string script = header(frame);
  for (const SubtitleCue& cue : cues) script += events(cue, frame);
  return script;
}

void burn_in_subtitles(const std::string& path, GraphDraft& draft) {
  draft.add({{draft.base_label}, {{"ass", {quoted("", path)}}}, {"v_sub_final"}});
  draft.base_label = "v_sub_final";
}

}  // namespace kivo
