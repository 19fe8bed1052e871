#include "export/graph/subtitles.h"

#include <algorithm>
#include <string_view>

#include "export/graph/filter_text.h"
#include "utils/text.h"

namespace kivo {
namespace {

constexpr std::string_view style =
    "FontName=Arial,FontSize=24,PrimaryColour=&H00FFFFFF,OutlineColour=&H00000000,BorderStyle=1,"
    "Outline=1,Shadow=1,Alignment=2,MarginV=20";

std::string srt_time(std::uint64_t ms) {
  const std::uint64_t seconds = ms / 1000;
  return fmt::format("{:02}:{:02}:{:02},{:03}", seconds / 3600, seconds % 3600 / 60, seconds % 60,
                     ms % 1000);
}

/// SRT has no escapes, yet FFmpeg and libass read <tags>, {overrides}, \N and time lines in a cue.
/// An invisible word joiner breaks each of them up.
std::string as_plain_text(std::string_view line) {
  constexpr std::string_view joiner = "\u2060";
  std::string plain;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\0' || c == '\r') continue;
    if (c == '{') plain += '\\';
    if (c == '>' && plain.ends_with("--")) plain += joiner;
    plain += c;
    if (c == '<' || c == '{' || c == '\\') plain += joiner;
  }
  return plain;
}

std::string srt_text(std::string_view text) {
  constexpr std::string_view no_break_space = "\u00a0";
  std::vector<std::string> lines;
  for (const std::string_view line : split(text, '\n')) lines.push_back(as_plain_text(line));

  // A blank line would end the cue.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].find_first_not_of(" \t") == std::string::npos) lines[i] = no_break_space;
  }
  return fmt::format("{}", fmt::join(lines, "\n"));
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

std::string format_srt(std::vector<SubtitleCue> cues) {
  std::ranges::stable_sort(cues, {}, &SubtitleCue::start_ms);
  std::string srt;
  std::size_t number = 0;
  for (const SubtitleCue& cue : cues) {
    srt += fmt::format("{}\n{} --> {}\n{}\n\n", ++number, srt_time(cue.start_ms),
                       srt_time(cue.end_ms), srt_text(cue.text));
  }
  return srt;
}

void burn_in_subtitles(const std::string& path, GraphDraft& draft) {
  draft.add("[{}]subtitles={}:force_style='{}'[v_sub_final]", draft.base_label,
            quote_filter_value(path), style);
  draft.base_label = "v_sub_final";
}

}  // namespace kivo
