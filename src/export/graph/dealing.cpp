#include "export/graph/dealing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "export/graph/clock.h"

namespace kivo {
namespace {

/// Gives each reader of a stream a part of its own, which holds exactly the reader's stretch. A
/// still's one frame is copied for each clip. Clips of a video or a sound follow each other in the
/// file, so its frames are dealt out by time, each part running from where the last reader's
/// stretch ended: copying every frame for every clip would take FFmpeg a time that grows with the
/// square of their number. The frames between two stretches go to the later reader, whose trim
/// drops them, and not to a sink of their own: FFmpeg asks every sink for frames as eagerly as the
/// export's outputs, and would pull the next clip's frames through a part that waits for its turn,
/// where they pile up.
void deal_out(std::size_t input, char type, std::vector<SourceCut*> readers,
              std::vector<FilterNode>& nodes, const FilterChain& trunk = {}) {
  std::string stream = fmt::format("{}:{}", input, type);
  const std::string_view audio = type == 'a' ? "a" : "";
  if (type == 'v') {
    // Joined clips must agree on it; laid over a canvas, a picture's own was dropped anyway. Once
    // for the input: in each clip, the filter would cost FFmpeg memory for every clip.
    std::string square = fmt::format("v_sar_{}", input);
    FilterChain filters{{"setsar", {{{}, "1"}}}};
    append(filters, trunk);
    nodes.push_back({{stream}, std::move(filters), {square}});
    stream = std::move(square);
  }
  if (readers.size() == 1 && trunk.empty()) {
    readers[0]->pad = stream;
    return;
  }
  if (readers[0]->facts.is_still) {
    FilterNode split{
        {stream}, {{fmt::format("{}split", audio), {{{}, fmt::format("{}", readers.size())}}}}, {}};
    for (std::size_t j = 0; j < readers.size(); ++j) {
      readers[j]->pad = fmt::format("{}_in_{}_{}", type, input, j);
      split.outputs.push_back(readers[j]->pad);
    }
    nodes.push_back(std::move(split));
    return;
  }

  std::ranges::stable_sort(readers, {}, &SourceCut::start_seconds);
  // In whole microseconds, as the cuts are written.
  const auto micros_of = [](double seconds) { return std::llround(seconds * 1e6); };
  const auto seconds_of = [](long long micros) {
    return fmt::format("{:.6f}", static_cast<double>(micros) / 1e6);
  };
  std::vector<std::string> times;
  std::vector<std::string> parts;
  long long reached_micros = 0;
  for (std::size_t k = 0; k < readers.size(); ++k) {
    SourceCut& cut = *readers[k];
    // The first part holds everything before its end.
    const long long from_micros = k == 0 ? 0 : reached_micros;
    const long long start_micros = std::max(from_micros, micros_of(cut.start_seconds));
    const long long end_micros = std::max(start_micros + 1, micros_of(cut.end_seconds));
    std::string part = readers.size() == 1 ? stream : fmt::format("{}_part_{}_{}", type, input, k);
    parts.push_back(part);
    if (k + 1 < readers.size()) times.push_back(seconds_of(end_micros));
    Filter trim{fmt::format("{}trim", audio), {}};
    if (start_micros > from_micros) trim.options.push_back({"start", seconds_of(start_micros)});
    trim.options.push_back({"end", seconds_of(end_micros)});
    cut.pad = fmt::format("{}_in_{}_{}", type, input, k);
    // The last reader's trim also ends the opening.
    nodes.push_back({{std::move(part)}, {std::move(trim)}, {cut.pad}});
    reached_micros = end_micros;
  }
  if (readers.size() > 1) {
    nodes.push_back({{stream},
                     {{fmt::format("{}segment", audio),
                       {{"timestamps", fmt::format("{}", fmt::join(times, "|"))}}}},
                     std::move(parts)});
  }
}

/// Whether the clip's frames must be chosen for the export's frames.
bool picks_frames(const PlannedClip& planned) {
  return shows_video(planned.picture) && !planned.frame_for_frame && !planned.source.facts.is_still;
}

}  // namespace

std::vector<FilterNode> deal_out_frames(std::vector<PlannedClip>& clips, double fps,
                                        std::int64_t canvas_frames) {
  std::vector<FilterNode> nodes;
  std::map<std::size_t, std::vector<PlannedClip*>> pictures;
  std::map<std::size_t, std::vector<SourceCut*>> sounds;
  for (PlannedClip& planned : clips) {
    if (shows_video(planned.picture)) pictures[planned.source.input].push_back(&planned);
    if (planned.sound) sounds[planned.sound->input].push_back(&*planned.sound);
  }
  for (auto& [input, readers] : pictures) {
    std::vector<SourceCut*> cuts;
    if (readers.front()->source.still_index) {
      // Its frames go through one chain, in order.
      deal_out(input, 'v', {&readers.front()->source}, nodes);
      for (PlannedClip* planned : readers) planned->source.pad = readers.front()->source.pad;
      continue;
    }
    if (std::ranges::none_of(readers, [](const PlannedClip* p) { return picks_frames(*p); })) {
      for (PlannedClip* planned : readers) cuts.push_back(&planned->source);
      deal_out(input, 'v', cuts, nodes);
      continue;
    }
    std::ranges::stable_sort(readers, {}, &PlannedClip::start_ms);
    std::vector<SourceCut> clock_cuts;
    clock_cuts.reserve(readers.size());
    const FilterChain trunk = clock_chain(readers, fps, canvas_frames, clock_cuts);
    for (SourceCut& clock : clock_cuts) cuts.push_back(&clock);
    deal_out(input, 'v', cuts, nodes, trunk);
    for (std::size_t k = 0; k < readers.size(); ++k) {
      readers[k]->source.pad = clock_cuts[k].pad;
      readers[k]->source.clocked = true;
    }
  }
  for (auto& [input, readers] : sounds) deal_out(input, 'a', readers, nodes);
  return nodes;
}

}  // namespace kivo
