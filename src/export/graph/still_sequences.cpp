#include "export/graph/still_sequences.h"

#include <string>

#include <fmt/format.h>

#include "json/write.h"

namespace kivo {
namespace {

/// Whether a still can follow another in one opening: decoded by the same decoder, and shown alike
/// right after it on its track. Its size and pixels may differ: the opening's first filter brings
/// each still to the size that its clip shows.
bool follows_alike(const PlannedClip& last, const PlannedClip& next, const InputTable& inputs,
                   double fps) {
  if (last.track != next.track || last.picture != next.picture) return false;
  const SourceFacts& a = inputs.facts_of(*last.clip);
  const SourceFacts& b = inputs.facts_of(*next.clip);
  // The mirroring is not part of a stored layout.
  const auto look = [](const KivoClip& clip) {
    const ClipLayout layout = clip.layout.value_or(ClipLayout{});
    return fmt::format("{}{}{}/{}/{}", json::write(clip.layout),
                       json::write(clip.video_adjustments), clip.layout.has_value(),
                       layout.scale_x.value_or(1), layout.scale_y.value_or(1));
  };
  // FFmpeg takes the turn from the first of them for all, and turns them in a filter made for the
  // size and pixels of the first.
  const bool turned_alike =
      a.orientation == b.orientation &&
      (a.orientation.empty() || (a.width == b.width && a.height == b.height &&
                                 !a.pixel_format.empty() && a.pixel_format == b.pixel_format));
  return turned_alike && !a.codec.empty() && a.codec == b.codec &&
         fits_a_file_list(inputs.asset_of(*last.clip)->path) &&
         fits_a_file_list(inputs.asset_of(*next.clip)->path) &&
         frame_at(last.end_ms, fps) == frame_at(next.start_ms, fps) &&
         frame_at(next.start_ms, fps) < frame_at(next.end_ms, fps) &&
         look(*last.clip) == look(*next.clip);
}

}  // namespace

std::vector<std::vector<std::size_t>> still_sequences(const std::vector<PlannedClip>& clips,
                                                      const InputTable& inputs, double fps) {
  const auto overlaps_another = [&](std::size_t i) {
    const PlannedClip& planned = clips[i];
    for (std::size_t j = 0; j < clips.size(); ++j) {
      const PlannedClip& other = clips[j];
      if (j != i && other.track == planned.track && other.start_ms < planned.end_ms &&
          planned.start_ms < other.end_ms) {
        return true;
      }
    }
    return false;
  };
  std::vector<std::vector<std::size_t>> sequences;
  std::vector<std::size_t> sequence;
  const auto close = [&] {
    if (sequence.size() > 1) sequences.push_back(sequence);
    sequence.clear();
  };
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const PlannedClip& planned = clips[i];
    if (!shows_video(planned.picture) || !inputs.facts_of(*planned.clip).is_still ||
        overlaps_another(i)) {
      close();
      continue;
    }
    if (!sequence.empty() && !follows_alike(clips[sequence.back()], planned, inputs, fps)) close();
    sequence.push_back(i);
  }
  close();
  return sequences;
}

}  // namespace kivo
