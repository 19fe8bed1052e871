#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"
#include "export/graph/graph_draft.h"
#include "platform/fonts.h"

namespace kivo {

struct SubtitleCue {
  std::uint64_t start_ms = 0;
  std::uint64_t end_ms = 0;
  std::string text;
};

/// The frame that subtitles are drawn on, and their font.
struct SubtitleFrame {
  double width = 0;
  double height = 0;
  double fps = 0;
  std::string family;
  FontMetrics metrics;
  FontAdvances advances;
};

/// Appends a subtitle clip's cues, cut to the clip's window.
void collect_cues(const KivoClip& clip, std::vector<SubtitleCue>& cues);

/// The cues, in the order of their starts, as a script for libass that draws them as the page
/// shows them.
std::string format_subtitles(std::vector<SubtitleCue> cues, const SubtitleFrame& frame);

/// Draws the script at `path` into the picture so far.
void burn_in_subtitles(const std::string& path, GraphDraft& draft);

}  // namespace kivo
