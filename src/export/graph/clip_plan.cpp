#include "export/graph/clip_plan.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "export/graph/dealing.h"
#include "export/graph/filter_text.h"
#include "export/graph/openings.h"
#include "export/graph/still_sequences.h"

namespace kivo {

Result<ClipPlan> plan_clips(const KivoProject& project, const ExportConfig& config,
                            const ExportEnvironment& environment) {
  InputTable inputs(project, config, environment);
  std::set<std::string> labels;
  std::vector<PlannedClip> clips;
  std::vector<bool> sounds;

  for (std::size_t t = 0; t < project.timeline.tracks.size(); ++t) {
    const KivoTrack& track = project.timeline.tracks[t];
    const TrackRole* role = exported_role(track);
    if (role == nullptr) continue;
    const std::string label = track_label(track.id, t, labels);

    for (std::size_t c = 0; c < track.clips.size(); ++c) {
      const KivoClip& clip = track.clips[c];
      PlannedClip planned;
      planned.clip = &clip;
      planned.name = fmt::format("{}_{}", label, c);
      planned.track_label = label;
      planned.track = t;
      planned.picture = role->picture;
      planned.start_ms = clip.start_ms;
      planned.end_ms = clip_end_ms(clip);
      planned.start_seconds = to_seconds(planned.start_ms);
      planned.end_seconds = to_seconds(planned.end_ms);

      bool gives = false;
      if (role->plays_media) {
        const KivoAsset* asset = inputs.asset_of(clip);
        if (asset == nullptr) continue;
        const double speed = clip.speed.value_or(1.0);
        if (!std::isfinite(speed) || speed <= 0) {
          return fail("Clip speed must be a positive number. clip='{}'", clip.id);
        }
        const SourceFacts& facts = inputs.facts_of(clip);
        if (shows_video(planned.picture) && !facts.has_picture.value_or(true)) {
          return fail("Cannot show {} on a picture track: the file has no picture", asset->path);
        }
        gives = gives_sound(track, planned.picture, clip, *asset, facts);
      }
      clips.push_back(std::move(planned));
      sounds.push_back(gives);
    }
  }

  std::vector<bool> opened(clips.size());
  for (const std::vector<std::size_t>& sequence : still_sequences(clips, inputs, config.fps)) {
    std::vector<PlannedClip*> members;
    for (const std::size_t i : sequence) {
      members.push_back(&clips[i]);
      opened[i] = true;
    }
    inputs.open_stills(members);
  }

  // In timeline order, so that the clips that follow each other can share an opening.
  std::vector<std::size_t> order(clips.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_sort(order, {}, [&](std::size_t i) { return clips[i].start_ms; });
  for (const std::size_t i : order) {
    PlannedClip& planned = clips[i];
    const bool plays = planned.picture == PictureKind::none || shows_video(planned.picture);
    if (plays && !opened[i] && (planned.picture != PictureKind::none || sounds[i]))
      inputs.open(planned, sounds[i]);
  }
  inputs.lead_in(clips);

  inputs.align_clocks(clips);
  ClipPlan plan{inputs.inputs(), std::move(clips), {}};
  const std::int64_t canvas_frames = frame_at(project_duration_ms(project), config.fps);
  plan.copies = deal_out_frames(plan.clips, config.fps, canvas_frames);
  return plan;
}

}  // namespace kivo
