#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"
#include "export/graph/graph_draft.h"

namespace kivo {

struct SubtitleCue {
  std::uint64_t start_ms = 0;
  std::uint64_t end_ms = 0;
  std::string text;
};

/// Appends a subtitle clip's cues, cut to the clip's window.
void collect_cues(const KivoClip& clip, std::vector<SubtitleCue>& cues);

/// The SRT text of the cues, in the order of their starts.
std::string format_srt(std::vector<SubtitleCue> cues);

/// Draws the SRT file at `path` into the picture so far, in the one fixed style.
void burn_in_subtitles(const std::string& path, GraphDraft& draft);

}  // namespace kivo
