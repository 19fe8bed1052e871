#include "export/graph/clip_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <span>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "export/graph/filter_text.h"
#include "export/graph/layer.h"
#include "json/write.h"
#include "utils/text.h"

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

bool is_whole(double value, double whole) {
  return std::abs(value - whole) < 1e-9;
}

/// A clip at the export's frame rate and speed, well inside its file, whose picture stays upright,
/// opaque and inside the canvas: each decoded frame is one frame of the export, and the clip needs
/// no filter that holds a frame. FFmpeg keeps each frame that such a filter held at a clip's end
/// until the export ends, which hundreds of cuts cannot afford.
bool plays_frame_for_frame(const PlannedClip& planned, const SourceFacts& facts,
                           const ExportConfig& config) {
  const KivoClip& clip = *planned.clip;
  const bool video = planned.picture == PictureKind::main_video ||
                     planned.picture == PictureKind::picture_in_picture;
  if (!video || facts.is_still || config.width % 2 != 0 || config.height % 2 != 0 ||
      std::abs(facts.frame_rate - config.fps) > config.fps * 1e-4 ||
      !is_whole(clip.speed.value_or(1), 1)) {
    return false;
  }
  const std::uint64_t frame_ms = 1000 / std::max<std::uint64_t>(1, config.fps) + 1;
  if (clip.in_ms + clip.duration_ms + frame_ms > facts.duration_ms) return false;

  const ClipLayout layout = clip.layout.value_or(default_layout(planned.picture));
  if (opacity_filter(layout) || rotation_filter(layout.rotation.value_or(0))) return false;
  const auto inside = [](double start, double box, double scale, double side) {
    const double drawn = drawn_size(box, scale);
    const double left = start - (drawn - even_size(box)) / 2;
    return left >= 0 && left + drawn <= side;
  };
  const double width = config.width;
  const double height = config.height;
  return inside(layout.x * width, layout.w * width, layout.scale_x.value_or(1), width) &&
         inside(layout.y * height, layout.h * height, layout.scale_y.value_or(1), height);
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

/// One opening of a file, read from front to back by the clips that it serves.
struct Opening {
  const KivoAsset* asset = nullptr;
  SourceFacts facts;
  bool sound_only = false;
  /// Stills read one after the other, one frame each.
  std::vector<std::string> stills;
  std::uint64_t seek_seconds = 0;
  std::uint64_t timeline_end_ms = 0;
  /// From the seek.
  double source_end_seconds = 0;
};

/// Clips of one file share an opening while each starts, in the timeline and in the file, at or a
/// little after where the one before it ended: then one decoder serves them all, and decodes few
/// frames that no clip shows. A clip that goes back, or further ahead, opens the file again just
/// before its in point. FFmpeg decodes a first frame of every input before it starts, so an
/// opening per clip would hold hundreds of frames and decoders.
class InputTable {
 public:
  InputTable(const KivoProject& project, const ExportConfig& config,
             const ExportEnvironment& environment)
      : config_(config), fps_(config.fps) {
    for (const KivoAsset* asset : used_assets(project)) {
      SourceFacts facts;
      const auto known = environment.sources.find(asset->path);
      if (known != environment.sources.end()) facts = known->second;
      assets_.emplace(asset->id, Asset{asset, facts});
    }
  }

  const KivoAsset* asset_of(const KivoClip& clip) const {
    const auto found = assets_.find(clip.asset_id);
    return found == assets_.end() ? nullptr : found->second.asset;
  }

  const SourceFacts& facts_of(const KivoClip& clip) const {
    return assets_.at(clip.asset_id).facts;
  }

  /// Reads the stills of a sequence in one opening: every opening keeps a still's decoded frame,
  /// at its full size, and its decoder until the export ends, which a slideshow cannot afford.
  void open_stills(const std::vector<PlannedClip*>& sequence) {
    Opening& opening = openings_.emplace_back();
    opening.asset = asset_of(*sequence.front()->clip);
    opening.facts = facts_of(*sequence.front()->clip);
    for (std::size_t k = 0; k < sequence.size(); ++k) {
      opening.stills.push_back(asset_of(*sequence[k]->clip)->path);
      sequence[k]->source = {
          .input = openings_.size() - 1, .facts = opening.facts, .still_index = k};
    }
  }

  /// Cuts the clip's picture and, with `sounds`, its sound out of openings of its asset.
  void open(PlannedClip& planned, bool sounds) {
    const Asset& asset = assets_.at(planned.clip->asset_id);
    const bool shows = planned.picture != PictureKind::none;
    // In search of sound that has ended, FFmpeg would read ahead and hold all the pictures it
    // meets.
    const bool apart = shows && !asset.facts.sound_lasts;
    const std::size_t first = opening_for(asset, planned, !shows);
    planned.frame_for_frame = shows && plays_frame_for_frame(planned, asset.facts, config_);
    if (shows) planned.source = cut_picture(first, planned);
    if (!sounds) return;
    planned.sound = cut(apart ? opening_for(asset, planned, true) : first, *planned.clip);
  }

  std::vector<ExportInput> inputs() const {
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

 private:
  struct Asset {
    const KivoAsset* asset = nullptr;
    SourceFacts facts;
  };

  std::size_t opening_for(const Asset& asset, const PlannedClip& planned, bool sound_only) {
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

  SourceCut cut(std::size_t input, const KivoClip& clip) {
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

  /// Ends with the picture of the clip's last frame. Frames that a stream of FFmpeg's is given
  /// after it has ended stay in memory until the export ends.
  SourceCut cut_picture(std::size_t input, const PlannedClip& planned) {
    const KivoClip& clip = *planned.clip;
    SourceCut cut = this->cut(input, clip);
    const std::int64_t first_frame = frame_at(clip.start_ms, fps_);
    const std::int64_t last_frame = frame_at(clip_end_ms(clip), fps_) - 1;
    if (cut.facts.is_still || last_frame < first_frame) return cut;
    if (planned.frame_for_frame) {
      // As many source frames as the window has frames, whatever their phase.
      cut.end_seconds =
          cut.start_seconds + static_cast<double>(last_frame + 1 - first_frame) / fps_;
      return cut;
    }
    const double last_seconds = static_cast<double>(last_frame) / fps_ - to_seconds(clip.start_ms);
    // A quarter of a frame to spare for timestamps that a seek or the container leaves uneven.
    const double spare_seconds = 0.25 / fps_;
    cut.end_seconds =
        std::min(cut.end_seconds, cut.start_seconds + (last_seconds + spare_seconds) * cut.speed);
    return cut;
  }

  /// In frames of the canvas's size; a source of unknown size counts as one of that size.
  double frames_kept_by(const SourceFacts& facts) const {
    const double canvas = static_cast<double>(config_.width) * config_.height;
    const double source = facts.width > 0 && facts.height > 0
                              ? static_cast<double>(facts.width) * facts.height
                              : canvas;
    return canvas > 0 ? frames_kept_per_opening * source / canvas : 0;
  }

  ExportConfig config_;
  double fps_;
  std::map<std::string, Asset> assets_;
  std::vector<Opening> openings_;
  double kept_frames_ = 0;
};

/// Gives each reader of a stream a part of its own, which holds exactly the reader's stretch. A
/// still's one frame is copied for each clip. Clips of a video or a sound follow each other in the
/// opening, so its frames are dealt out by time, each part running from where the last reader's
/// stretch ended: copying every frame for every clip would take FFmpeg a time that grows with the
/// square of their number. The frames between two stretches go to the later reader, whose trim
/// drops them, and not to a sink of their own: FFmpeg asks every sink for frames as eagerly as the
/// export's outputs, and would pull the next clip's frames through a part that waits for its turn,
/// where they pile up.
void deal_out(std::size_t input, char type, std::vector<SourceCut*> readers,
              std::vector<std::string>& statements, std::string_view trunk = {}) {
  std::string stream = fmt::format("{}:{}", input, type);
  const std::string_view audio = type == 'a' ? "a" : "";
  if (type == 'v') {
    // Joined clips must agree on it; laid over a canvas, a picture's own was dropped anyway. Once
    // for the input: in each clip, the filter would cost FFmpeg memory for every clip.
    std::string square = fmt::format("v_sar_{}", input);
    statements.push_back(fmt::format("[{}]setsar=1{}[{}]", stream, trunk, square));
    stream = std::move(square);
  }
  if (readers.size() == 1 && trunk.empty()) {
    readers[0]->pad = stream;
    return;
  }
  if (readers[0]->facts.is_still) {
    std::string statement = fmt::format("[{}]{}split={}", stream, audio, readers.size());
    for (std::size_t j = 0; j < readers.size(); ++j) {
      readers[j]->pad = fmt::format("{}_in_{}_{}", type, input, j);
      statement += fmt::format("[{}]", readers[j]->pad);
    }
    statements.push_back(std::move(statement));
    return;
  }

  std::ranges::stable_sort(readers, {}, &SourceCut::start_seconds);
  // In whole microseconds, as the cuts are written.
  const auto micros_of = [](double seconds) { return std::llround(seconds * 1e6); };
  const auto seconds_of = [](long long micros) { return static_cast<double>(micros) / 1e6; };
  std::vector<std::string> times;
  std::string parts;
  long long reached_micros = 0;
  for (std::size_t k = 0; k < readers.size(); ++k) {
    SourceCut& cut = *readers[k];
    // The first part holds everything before its end.
    const long long from_micros = k == 0 ? 0 : reached_micros;
    const long long start_micros = std::max(from_micros, micros_of(cut.start_seconds));
    const long long end_micros = std::max(start_micros + 1, micros_of(cut.end_seconds));
    std::string part = readers.size() == 1 ? stream : fmt::format("{}_part_{}_{}", type, input, k);
    parts += fmt::format("[{}]", part);
    if (k + 1 < readers.size()) times.push_back(fmt::format("{:.6f}", seconds_of(end_micros)));
    const std::string start =
        start_micros > from_micros ? fmt::format("start={:.6f}:", seconds_of(start_micros)) : "";
    cut.pad = fmt::format("{}_in_{}_{}", type, input, k);
    // The last reader's trim also ends the opening.
    statements.push_back(fmt::format("[{}]{}trim={}end={:.6f}[{}]", part, audio, start,
                                     seconds_of(end_micros), cut.pad));
    reached_micros = end_micros;
  }
  if (readers.size() > 1) {
    statements.push_back(
        fmt::format("[{}]{}segment=timestamps={}{}", stream, audio, fmt::join(times, "|"), parts));
  }
}

/// How far before a clip's in point the frame shown at its start may lie.
double preceding_seconds(const SourceFacts& facts) {
  // Unknown: a frame of a slow source.
  return facts.frame_rate > 0 ? 1 / facts.frame_rate : 0.1;
}

/// Puts the pictures of the clips that read an opening on the export's clock before they are
/// dealt out: each frame of the file is given the moment that its clip shows it, and `fps`
/// chooses, for each frame of the export, the last frame at or before it. So each clip's part
/// holds exactly the frames of its slot, and no clip needs a filter that asks for frames before
/// it plays: FFmpeg would feed such a filter by piling up the frames of the clips before it.
std::string clock_trunk(const std::vector<PlannedClip*>& readers, double fps,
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
  return fmt::format(
      ",settb=AVTB,select='{}',setpts='({})/TB',fps={}:start_time={:.9f}:round=up,"
      "tpad=stop_mode=clone:stop={}",
      replace_all(balanced_sum(chosen), "T", "t"), balanced_sum(moments), shortest_decimal(fps),
      first_seconds, frames);
}

bool shows_video(PictureKind kind) {
  return kind == PictureKind::main_video || kind == PictureKind::picture_in_picture;
}

/// Whether the file can be named in a list of files for FFmpeg as it is.
bool fits_a_list(const std::string& path) {
  return path.find_first_of("%\n\r") == std::string::npos;
}

/// Whether a still can follow another in one opening: decoded alike, and shown alike right after it
/// on its track.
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
  return !a.is_turned && !b.is_turned && !a.pixel_format.empty() &&
         a.pixel_format == b.pixel_format && a.width == b.width && a.height == b.height &&
         fits_a_list(inputs.asset_of(*last.clip)->path) &&
         fits_a_list(inputs.asset_of(*next.clip)->path) &&
         frame_at(last.end_ms, fps) == frame_at(next.start_ms, fps) &&
         frame_at(next.start_ms, fps) < frame_at(next.end_ms, fps) &&
         look(*last.clip) == look(*next.clip);
}

/// Stills that follow one another alike on a track, where no other clip of the track overlaps
/// them: their frames can pass through one chain.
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

bool picks_frames(const PlannedClip& planned) {
  const bool video = planned.picture == PictureKind::main_video ||
                     planned.picture == PictureKind::picture_in_picture;
  return video && !planned.frame_for_frame && !planned.source.facts.is_still;
}

void name_pads(std::vector<PlannedClip>& clips, double fps, std::int64_t canvas_frames,
               std::vector<std::string>& statements) {
  std::map<std::size_t, std::vector<PlannedClip*>> pictures;
  std::map<std::size_t, std::vector<SourceCut*>> sounds;
  for (PlannedClip& planned : clips) {
    if (planned.picture == PictureKind::main_video ||
        planned.picture == PictureKind::picture_in_picture) {
      pictures[planned.source.input].push_back(&planned);
    }
    if (planned.sound) sounds[planned.sound->input].push_back(&*planned.sound);
  }
  for (auto& [input, readers] : pictures) {
    std::vector<SourceCut*> cuts;
    if (readers.front()->source.still_index) {
      // Its frames go through one chain, in order.
      deal_out(input, 'v', {&readers.front()->source}, statements);
      for (PlannedClip* planned : readers) planned->source.pad = readers.front()->source.pad;
      continue;
    }
    if (std::ranges::none_of(readers, [](const PlannedClip* p) { return picks_frames(*p); })) {
      for (PlannedClip* planned : readers) cuts.push_back(&planned->source);
      deal_out(input, 'v', cuts, statements);
      continue;
    }
    std::ranges::stable_sort(readers, {}, &PlannedClip::start_ms);
    std::vector<SourceCut> clock_cuts;
    clock_cuts.reserve(readers.size());
    const std::string trunk = clock_trunk(readers, fps, canvas_frames, clock_cuts);
    for (SourceCut& clock : clock_cuts) cuts.push_back(&clock);
    deal_out(input, 'v', cuts, statements, trunk);
    for (std::size_t k = 0; k < readers.size(); ++k) {
      readers[k]->source.pad = clock_cuts[k].pad;
      readers[k]->source.clocked = true;
    }
  }
  for (auto& [input, readers] : sounds) deal_out(input, 'a', readers, statements);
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

std::int64_t frame_at(std::uint64_t ms, double fps) {
  // A frame due a hair before the time, by rounding, is the frame of that time.
  return static_cast<std::int64_t>(std::ceil(static_cast<double>(ms) * fps / 1000 - 1e-6));
}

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
        gives = gives_sound(track, planned, *asset);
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
    const bool plays = planned.picture == PictureKind::none ||
                       planned.picture == PictureKind::main_video ||
                       planned.picture == PictureKind::picture_in_picture;
    if (plays && !opened[i] && (planned.picture != PictureKind::none || sounds[i]))
      inputs.open(planned, sounds[i]);
  }

  ClipPlan plan{inputs.inputs(), std::move(clips), {}};
  const std::int64_t canvas_frames = frame_at(project_duration_ms(project), config.fps);
  name_pads(plan.clips, config.fps, canvas_frames, plan.copies);
  return plan;
}

}  // namespace kivo
