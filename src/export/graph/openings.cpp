#include "export/graph/openings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "export/graph/filter_text.h"
#include "export/graph/frame_for_frame.h"

namespace kivo {
namespace {

/// Sound decoders need a run-up: straight after a seek they give silence or a click. Whole seconds
/// keep the frames on the time grid that they have without a seek.
std::uint64_t seek_seconds_before(std::uint64_t in_ms) {
  constexpr std::uint64_t run_up_ms = 200;
  return in_ms < run_up_ms ? 0 : (in_ms - run_up_ms) / 1000;
}

/// About a keyframe interval: past this, opening the file again at the next in point is cheaper
/// than decoding up to it, since a new opening decodes from the keyframe before the in point.
constexpr double longest_skip_seconds = 2;

/// Each opening of a video keeps its decoder and the few frames that it held at once until the
/// export ends: about this many of the canvas's size for a source of that size. Once the openings
/// would keep more than `most_kept_frames` of them, a clip further on in a file shares the nearest
/// opening before it instead, and its decoder decodes what lies between.
constexpr double frames_kept_per_opening = 5;
constexpr double most_kept_frames = 128;

}  // namespace

std::vector<const KivoAsset*> used_assets(const KivoProject& project) {
  std::vector<const KivoAsset*> used;
  for (const KivoTrack& track : project.timeline.tracks) {
    for (const KivoClip& clip : track.clips) {
      const auto asset = std::ranges::find(project.assets, clip.asset_id, &KivoAsset::id);
      if (asset == project.assets.end()) continue;
      if (std::ranges::find(used, &*asset) == used.end()) used.push_back(&*asset);
    }
  }
  return used;
}

InputTable::InputTable(const KivoProject& project, const ExportConfig& config,
                       const ExportEnvironment& environment)
    : config_(config), fps_(config.fps) {
  for (const KivoAsset* asset : used_assets(project)) {
    SourceFacts facts;
    const auto known = environment.sources.find(asset->path);
    if (known != environment.sources.end()) facts = known->second;
    assets_.emplace(asset->id, Asset{asset, facts});
  }
}

const KivoAsset* InputTable::asset_of(const KivoClip& clip) const {
  const auto found = assets_.find(clip.asset_id);
  return found == assets_.end() ? nullptr : found->second.asset;
}

const SourceFacts& InputTable::facts_of(const KivoClip& clip) const {
  return assets_.at(clip.asset_id).facts;
}

void InputTable::open_stills(const std::vector<PlannedClip*>& sequence) {
  Opening& opening = openings_.emplace_back();
  opening.asset = asset_of(*sequence.front()->clip);
  opening.facts = facts_of(*sequence.front()->clip);
  for (std::size_t k = 0; k < sequence.size(); ++k) {
    opening.stills.push_back(asset_of(*sequence[k]->clip)->path);
    sequence[k]->source = {.input = openings_.size() - 1, .facts = opening.facts, .still_index = k};
  }
}

void InputTable::open(PlannedClip& planned, bool sounds) {
  const Asset& asset = assets_.at(planned.clip->asset_id);
  const bool shows = planned.picture != PictureKind::none;
  // In search of sound that has ended, FFmpeg would read ahead and hold all the pictures it
  // meets.
  const bool apart = shows && !asset.facts.sound_lasts;
  const std::size_t first = opening_for(asset, planned, !shows);
  planned.frame_for_frame = shows && plays_frame_for_frame(planned, asset.facts, config_);
  if (shows) {
    planned.source = cut_picture(first, planned);
    openings_[first].reads_picture = true;
  }
  if (!sounds) return;
  planned.sound = cut(apart ? opening_for(asset, planned, true) : first, *planned.clip);
  openings_[planned.sound->input].reads_sound = true;
}

void InputTable::align_clocks(std::vector<PlannedClip>& clips) const {
  const auto align = [&](SourceCut& cut, bool picture) {
    const Opening& opening = openings_[cut.input];
    if (!opening.stills.empty() || (opening.reads_picture && opening.reads_sound)) return;
    const double late =
        picture ? opening.facts.picture_delay_seconds : opening.facts.sound_delay_seconds;
    cut.start_seconds -= late;
    cut.end_seconds -= late;
  };
  for (PlannedClip& planned : clips) {
    const KivoAsset* asset = asset_of(*planned.clip);
    const auto opened = [&](const SourceCut& cut) {
      return asset != nullptr && cut.input < openings_.size() &&
             openings_[cut.input].asset == asset;
    };
    if (shows_video(planned.picture) && opened(planned.source)) align(planned.source, true);
    if (planned.sound && opened(*planned.sound)) align(*planned.sound, false);
  }
}

std::vector<ExportInput> InputTable::inputs() const {
  std::vector<ExportInput> inputs;
  for (const Opening& opening : openings_) {
    std::uint64_t read_seconds = 0;
    // A second to spare: FFmpeg ends the input at the first frame past it.
    if (!opening.facts.is_still) {
      read_seconds = static_cast<std::uint64_t>(std::ceil(opening.source_end_seconds)) + 1;
    }
    inputs.push_back({opening.asset->path, opening.seek_seconds, read_seconds, opening.stills});
  }
  return inputs;
}

std::size_t InputTable::opening_for(const Asset& asset, const PlannedClip& planned,
                                    bool sound_only) {
  const KivoClip& clip = *planned.clip;
  std::optional<std::size_t> nearest;
  double nearest_skip = 0;

  for (std::size_t i = 0; i < openings_.size(); ++i) {
    const Opening& opening = openings_[i];
    if (opening.asset != asset.asset || opening.sound_only != sound_only ||
        !opening.stills.empty()) {
      continue;
    }
    if (asset.facts.is_still) return i;
    const double skip = to_seconds(clip.in_ms) - static_cast<double>(opening.seek_seconds) -
                        opening.source_end_seconds;
    // A clip that goes on where the last one ended may seem to start a hair before it.
    if (planned.start_ms < opening.timeline_end_ms || skip <= -1e-6) continue;
    // Where the file cannot be opened in the middle, a new opening would decode from its start.
    if (skip <= longest_skip_seconds || !asset.facts.seeks_exactly) return i;
    if (!nearest || skip < nearest_skip) {
      nearest = i;
      nearest_skip = skip;
    }
  }
  const double kept = sound_only || asset.facts.is_still ? 0 : frames_kept_by(asset.facts);
  if (nearest && kept_frames_ + kept > most_kept_frames) return *nearest;
  kept_frames_ += kept;
  Opening& opening = openings_.emplace_back();
  opening.asset = asset.asset;
  opening.facts = asset.facts;
  opening.sound_only = sound_only;
  if (!asset.facts.is_still && asset.facts.seeks_exactly) {
    opening.seek_seconds = seek_seconds_before(clip.in_ms);
  }
  return openings_.size() - 1;
}

SourceCut InputTable::cut(std::size_t input, const KivoClip& clip) {
  Opening& opening = openings_[input];
  SourceCut cut;
  cut.input = input;
  cut.facts = opening.facts;
  cut.speed = clip.speed.value_or(1.0);
  const double in = opening.facts.is_still ? 0 : to_seconds(clip.in_ms);
  cut.start_seconds = in - static_cast<double>(opening.seek_seconds);
  cut.end_seconds =
      cut.start_seconds + (source_time_ms(clip, clip_end_ms(clip)) - clip.in_ms) / 1000;
  opening.timeline_end_ms = std::max(opening.timeline_end_ms, clip_end_ms(clip));
  opening.source_end_seconds = std::max(opening.source_end_seconds, cut.end_seconds);
  return cut;
}

SourceCut InputTable::cut_picture(std::size_t input, const PlannedClip& planned) {
  const KivoClip& clip = *planned.clip;
  SourceCut cut = this->cut(input, clip);
  const std::int64_t first_frame = frame_at(clip.start_ms, fps_);
  const std::int64_t last_frame = frame_at(clip_end_ms(clip), fps_) - 1;
  if (cut.facts.is_still || last_frame < first_frame) return cut;
  if (planned.frame_for_frame) {
    // As many source frames as the window has frames, whatever their phase.
    cut.end_seconds = cut.start_seconds + static_cast<double>(last_frame + 1 - first_frame) / fps_;
    return cut;
  }
  const double last_seconds = static_cast<double>(last_frame) / fps_ - to_seconds(clip.start_ms);
  // A quarter of a frame to spare for timestamps that a seek or the container leaves uneven.
  const double spare_seconds = 0.25 / fps_;
  cut.end_seconds =
      std::min(cut.end_seconds, cut.start_seconds + (last_seconds + spare_seconds) * cut.speed);
  return cut;
}

double InputTable::frames_kept_by(const SourceFacts& facts) const {
  const double canvas = static_cast<double>(config_.width) * config_.height;
  const double source = facts.width > 0 && facts.height > 0
                            ? static_cast<double>(facts.width) * facts.height
                            : canvas;
  return canvas > 0 ? frames_kept_per_opening * source / canvas : 0;
}

}  // namespace kivo
