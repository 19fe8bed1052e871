#include "export/graph/clip_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "export/graph/filter_text.h"

namespace kivo {
namespace {

struct TrackRole {
  std::string_view kind;
  PictureKind picture;
  /// Whether the track's clips play an asset, and so may have sound.
  bool plays_media;
};

constexpr auto track_roles = std::to_array<TrackRole>({
    {"video", PictureKind::main_video, true},
    {"pip", PictureKind::picture_in_picture, true},
    {"music", PictureKind::none, true},
    {"voice", PictureKind::none, true},
    {"text", PictureKind::text, false},
    {"subtitle", PictureKind::subtitle, false},
});

/// Nothing for a track that the export leaves out. Muting a media track takes only its sound.
const TrackRole* exported_role(const KivoTrack& track) {
  const auto* role = std::ranges::find(track_roles, track.kind, &TrackRole::kind);
  if (role == track_roles.end() || track.hidden) return nullptr;
  return track.muted && !role->plays_media ? nullptr : role;
}

bool gives_sound(const KivoTrack& track, const PlannedClip& planned, const KivoAsset& asset) {
  const bool detached =
      planned.picture != PictureKind::none && !planned.clip->source_audio_enabled.value_or(true);
  return !track.muted && !detached && asset.has_audio.value_or(true);
}

/// Labels cannot be escaped, so a track whose id is unusual or taken goes by its position.
std::string track_label(const std::string& id, std::size_t position, std::set<std::string>& taken) {
  constexpr std::string_view plain_characters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
  const bool plain = id.find_first_not_of(plain_characters) == std::string::npos;
  return plain && taken.insert(id).second ? id : fmt::format("track.{}", position);
}

/// Sound decoders need a run-up: straight after a seek they give silence or a click. Whole seconds
/// keep the frames on the time grid that they have without a seek.
std::uint64_t seek_seconds_before(std::uint64_t in_ms) {
  constexpr std::uint64_t run_up_ms = 200;
  return in_ms < run_up_ms ? 0 : (in_ms - run_up_ms) / 1000;
}

/// Gives every clip an input to itself. Clips that shared one would make FFmpeg hold all decoded
/// frames between them in memory.
class InputTable {
 public:
  InputTable(const KivoProject& project, const ExportEnvironment& environment)
      : environment_(&environment) {
    for (const KivoAsset* asset : used_assets(project)) {
      entries_.emplace(asset->id, Entry{asset, inputs_.size()});
      inputs_.push_back({asset->path});
    }
  }

  const KivoAsset* asset_of(const KivoClip& clip) const {
    const auto found = entries_.find(clip.asset_id);
    return found == entries_.end() ? nullptr : found->second.asset;
  }

  /// The clip must have an asset.
  SourceCut open(const KivoClip& clip) {
    Entry& entry = entries_.at(clip.asset_id);
    SourceCut cut;
    cut.input = entry.first_input;
    const auto known = environment_->sources.find(entry.asset->path);
    if (known != environment_->sources.end()) cut.facts = known->second;

    std::uint64_t in_ms = cut.facts.is_still ? 0 : clip.in_ms;
    if (std::exchange(entry.taken, true)) {
      const std::uint64_t seek_seconds = cut.facts.seeks_exactly ? seek_seconds_before(in_ms) : 0;
      in_ms -= seek_seconds * 1000;
      cut.input = inputs_.size();
      inputs_.push_back({entry.asset->path, seek_seconds});
    }

    cut.speed = clip.speed.value_or(1.0);
    cut.start_seconds = to_seconds(in_ms);
    cut.end_seconds = cut.start_seconds + static_cast<double>(clip.duration_ms) * cut.speed / 1000;
    return cut;
  }

  const std::vector<ExportInput>& inputs() const { return inputs_; }

 private:
  struct Entry {
    const KivoAsset* asset = nullptr;
    std::size_t first_input = 0;
    bool taken = false;
  };

  const ExportEnvironment* environment_;
  std::map<std::string, Entry> entries_;
  std::vector<ExportInput> inputs_;
};

void open_sources(PlannedClip& planned, bool sounds, InputTable& inputs) {
  const bool shows = planned.picture != PictureKind::none;
  if (shows) planned.source = inputs.open(*planned.clip);
  if (!sounds) return;
  // In search of sound that has ended, FFmpeg would read ahead and hold all the pictures it meets.
  const bool shares_input = shows && planned.source.facts.sound_lasts;
  planned.sound = shares_input ? planned.source : inputs.open(*planned.clip);
}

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

Result<ClipPlan> plan_clips(const KivoProject& project, const ExportEnvironment& environment) {
  InputTable inputs(project, environment);
  std::set<std::string> labels;
  std::vector<PlannedClip> clips;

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
      planned.picture = role->picture;
      planned.start_seconds = to_seconds(clip.start_ms);
      planned.end_seconds = to_seconds(clip_end_ms(clip));

      if (role->plays_media) {
        const KivoAsset* asset = inputs.asset_of(clip);
        if (asset == nullptr) continue;
        const double speed = clip.speed.value_or(1.0);
        if (!std::isfinite(speed) || speed <= 0) {
          return fail("Clip speed must be a positive number. clip='{}'", clip.id);
        }
        open_sources(planned, gives_sound(track, planned, *asset), inputs);
      }
      clips.push_back(std::move(planned));
    }
  }
  return ClipPlan{inputs.inputs(), std::move(clips)};
}

}  // namespace kivo
