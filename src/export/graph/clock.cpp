#include "export/graph/clock.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "export/graph/filter_text.h"
#include "utils/text.h"

namespace kivo {
namespace {

/// How far before a clip's in point the frame shown at its start may lie.
double preceding_seconds(const SourceFacts& facts) {
  // Unknown: a frame of a slow source.
  return facts.frame_rate > 0 ? 1 / facts.frame_rate : 0.1;
}

}  // namespace

FilterChain clock_chain(const std::vector<PlannedClip*>& readers, double fps,
                        std::int64_t canvas_frames, std::vector<SourceCut>& clock_cuts) {
  // Microseconds round a frame that falls on a frame of the export a hair past it, so every frame
  // is moved back by a hundredth of one.
  constexpr double margin_frames = 0.01;
  std::vector<double> owned_from;
  for (std::size_t k = 0; k < readers.size(); ++k) {
    const SourceCut& cut = readers[k]->source;
    // The frame shown at a clip's start may lie a little before its in point.
    double from = cut.start_seconds - preceding_seconds(cut.facts);
    if (k > 0) from = std::max(from, readers[k - 1]->source.end_seconds);
    owned_from.push_back(from);
  }
  std::vector<std::string> chosen;
  std::vector<std::string> moments;
  std::int64_t frames = 0;
  for (std::size_t k = 0; k < readers.size(); ++k) {
    const PlannedClip& planned = *readers[k];
    const SourceCut& cut = planned.source;
    std::string owns = fmt::format("gte(T,{:.6f})", owned_from[k]);
    if (k + 1 < readers.size()) owns += fmt::format("*lt(T,{:.6f})", owned_from[k + 1]);
    chosen.push_back(fmt::format("{}*lt(T,{:.6f})", owns, cut.end_seconds));
    moments.push_back(fmt::format("{}*({:.6f}+max(0,(T-{:.6f})/{:.6f}))", owns,
                                  planned.start_seconds - margin_frames / fps, cut.start_seconds,
                                  cut.speed));
    const std::int64_t first = frame_at(planned.start_ms, fps);
    const std::int64_t end =
        std::max(first, std::min(frame_at(planned.end_ms, fps), canvas_frames));
    frames += end - first;
    SourceCut& clock = clock_cuts.emplace_back(cut);
    // A quarter of a frame late: `segment` takes its times to the frames' own unit, whichever
    // way it rounds.
    clock.start_seconds = (static_cast<double>(first) + 0.25) / fps;
    clock.end_seconds = (static_cast<double>(end) + 0.25) / fps;
  }
  // `fps` lays its frames from this time on, and rounds it up to a frame: a hair early.
  const double first_seconds =
      static_cast<double>(frame_at(readers.front()->start_ms, fps)) / fps - 1e-7;
  // `select` calls the time t. A file that ends early leaves its last frame standing.
  return {
      {"settb", {{{}, "AVTB"}}},
      {"select", {quoted("", replace_all(balanced_sum(chosen), "T", "t"))}},
      {"setpts", {quoted("", fmt::format("({})/TB", balanced_sum(moments)))}},
      {"fps",
       {{{}, shortest_decimal(fps)},
        {"start_time", fmt::format("{:.9f}", first_seconds)},
        {"round", "up"}}},
      {"tpad", {{"stop_mode", "clone"}, {"stop", fmt::format("{}", frames)}}},
  };
}

}  // namespace kivo
