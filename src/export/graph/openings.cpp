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

/// A stretch decodes from the keyframe before its seek; those frames come before it in the
/// opening's time, and this leaves them room to clear the stretch before, for keyframes up to this
/// far apart.
constexpr std::uint64_t run_up_room_seconds = 30;

/// An input read in stretches begins with the file's own first second, so that its time counts
/// from the file's start, as that of an input opened at a seek counts from the seek, and not from
/// the first frame that its first stretch decodes, which lies before the seek.
constexpr std::uint64_t lead_in_seconds = 1;

/// What a stretch reads from its seek on, with a second to spare: FFmpeg ends it at the first
/// frame past it.
std::uint64_t read_seconds_of(const OpeningStretch& stretch) {
  return static_cast<std::uint64_t>(std::ceil(stretch.end_seconds)) + 1;
}

/// A file that may be opened in the middle, named so that FFmpeg's list of files can hold it.
bool reads_in_stretches(const KivoAsset& asset, const SourceFacts& facts) {
  return facts.seeks_exactly && !facts.is_still && fits_a_file_list(asset.path);
}

}  // namespace

bool fits_a_file_list(const std::string& path) {
  return path.find_first_of("%\n\r") == std::string::npos;
}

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
    ExportInput& input = inputs.emplace_back(ExportInput{opening.asset->path});
    input.stills = opening.stills;
    if (opening.facts.is_still) continue;
    const std::vector<OpeningStretch>& stretches = opening.stretches;
    if (stretches.size() == 1) {
      input.seek_seconds = stretches.front().seek_seconds;
      input.read_seconds = read_seconds_of(stretches.front());
      continue;
    }
    input.stretches.push_back({0, lead_in_seconds, lead_in_seconds + run_up_room_seconds});
    for (std::size_t k = 0; k < stretches.size(); ++k) {
      const std::uint64_t read = read_seconds_of(stretches[k]);
      const std::uint64_t lasts =
          k + 1 < stretches.size() ? stretches[k + 1].offset_seconds - stretches[k].offset_seconds
                                   : read;
      input.stretches.push_back(
          {stretches[k].seek_seconds, stretches[k].seek_seconds + read, lasts});
      input.read_seconds += read;
    }
  }
  return inputs;
}

void InputTable::lead_in(std::vector<PlannedClip>& clips) const {
  const auto shift = [&](SourceCut& cut) {
    if (openings_[cut.input].stretches.size() < 2) return;
    const auto lead_in = static_cast<double>(lead_in_seconds + run_up_room_seconds);
    cut.start_seconds += lead_in;
    cut.end_seconds += lead_in;
  };
  for (PlannedClip& planned : clips) {
    if (shows_video(planned.picture) && !planned.source.still_index) shift(planned.source);
    if (planned.sound) shift(*planned.sound);
  }
}

std::size_t InputTable::opening_for(const Asset& asset, const PlannedClip& planned,
                                    bool sound_only) {
  const KivoClip& clip = *planned.clip;
  const bool stretches = reads_in_stretches(*asset.asset, asset.facts);
  std::optional<std::size_t> free;

  for (std::size_t i = 0; i < openings_.size(); ++i) {
    const Opening& opening = openings_[i];
    if (opening.asset != asset.asset || opening.sound_only != sound_only ||
        !opening.stills.empty()) {
      continue;
    }
    if (asset.facts.is_still) return i;
    // It serves a clip that shows at the same time.
    if (planned.start_ms < opening.timeline_end_ms) continue;
    const OpeningStretch& last = opening.stretches.back();
    const double skip =
        to_seconds(clip.in_ms) - static_cast<double>(last.seek_seconds) - last.end_seconds;
    // A clip that goes on where the last one ended may seem to start a hair before it. Where the
    // file cannot be opened in the middle, a stretch of its own would decode from its start.
    if (skip > -1e-6 && (skip <= longest_skip_seconds || !asset.facts.seeks_exactly)) return i;
    if (!free && stretches) free = i;
  }
  const bool seeks = asset.facts.seeks_exactly && !asset.facts.is_still;
  const std::uint64_t seek = seeks ? seek_seconds_before(clip.in_ms) : 0;
  if (free) {
    Opening& opening = openings_[*free];
    const OpeningStretch& last = opening.stretches.back();
    const std::uint64_t offset = last.offset_seconds + read_seconds_of(last) + run_up_room_seconds;
    opening.stretches.push_back({.seek_seconds = seek, .offset_seconds = offset});
    return *free;
  }
  Opening& opening = openings_.emplace_back();
  opening.asset = asset.asset;
  opening.facts = asset.facts;
  opening.sound_only = sound_only;
  opening.stretches.front().seek_seconds = seek;
  return openings_.size() - 1;
}

SourceCut InputTable::cut(std::size_t input, const KivoClip& clip) {
  Opening& opening = openings_[input];
  OpeningStretch& stretch = opening.stretches.back();
  SourceCut cut;
  cut.input = input;
  cut.facts = opening.facts;
  cut.speed = clip.speed.value_or(1.0);
  const double in = opening.facts.is_still ? 0 : to_seconds(clip.in_ms);
  const double from = in - static_cast<double>(stretch.seek_seconds);
  const double to = from + (source_time_ms(clip, clip_end_ms(clip)) - clip.in_ms) / 1000;
  const auto offset = static_cast<double>(stretch.offset_seconds);
  cut.start_seconds = offset + from;
  cut.end_seconds = offset + to;
  opening.timeline_end_ms = std::max(opening.timeline_end_ms, clip_end_ms(clip));
  stretch.end_seconds = std::max(stretch.end_seconds, to);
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

}  // namespace kivo
