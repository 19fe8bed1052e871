#include "export/graph/export_graph.h"

#include <algorithm>
#include <iterator>
#include <map>

#include <fmt/format.h>

#include "export/graph/audio_chain.h"
#include "export/graph/clip_plan.h"
#include "export/graph/filter_text.h"
#include "export/graph/graph_draft.h"
#include "export/graph/lanes.h"
#include "export/graph/subtitles.h"
#include "export/graph/text_layer.h"
#include "export/graph/video_layer.h"

namespace kivo {
namespace {

constexpr std::uint64_t empty_project_ms = 10000;

/// A lane of text clips: the texts of one look are drawn one after the other by one chain, a
/// frame each, and laid on the lane for their stretches. Their sources are drawn, not decoded, so
/// nothing waits for them, and the lane's frames are shared by all: however many texts a lane
/// shows, it costs the filters of its looks.
Result<std::string> add_texts(const Lane& lane, Backdrop backdrop, const Canvas& canvas,
                              const ExportEnvironment& environment, GraphDraft& draft) {
  std::string layer = fmt::format("v_texts_{}_0", lane.label);
  draft.add({{}, backdrop_frames(canvas, backdrop, canvas.frames), {layer}});
  std::vector<std::vector<TextCue>> looks;
  std::vector<std::vector<std::string>> stretches;
  std::map<std::string, std::size_t> look_index;
  for (const LaneEntry& text : lane.entries) {
    const auto [at, added] = look_index.try_emplace(text_look(*text.planned, canvas), looks.size());
    if (added) {
      looks.emplace_back();
      stretches.emplace_back();
    }
    looks[at->second].push_back({text.planned, text.start});
    stretches[at->second].push_back(fmt::format("between(n,{},{})", text.start, text.end - 1));
  }
  for (std::size_t k = 0; k < looks.size(); ++k) {
    auto picture = build_text_pictures(looks[k], canvas, environment, draft);
    if (!picture) return fail(picture.error());
    std::string next = fmt::format("v_texts_{}_{}", lane.label, k + 1);
    Filter overlay = overlay_on_box(picture->box);
    overlay.options.push_back(quoted("enable", balanced_sum(stretches[k])));
    draft.add({{layer, picture->label}, {std::move(overlay)}, {next}});
    layer = std::move(next);
  }
  return layer;
}

/// The lowest lane is the canvas; every other one is laid over what lies below it, where its
/// frames belong.
void stack_lane(std::size_t index, const Lane& lane, std::string layer, GraphDraft& draft,
                const std::optional<Placement>& placed = std::nullopt) {
  if (index == 0) {
    draft.base_label = std::move(layer);
    return;
  }
  std::string result = "v_base_" + lane.label;
  draft.add({{draft.base_label, std::move(layer)},
             {{"overlay",
               {{"x", fmt::format("{}", placed ? placed->x : 0)},
                {"y", fmt::format("{}", placed ? placed->y : 0)},
                {"eof_action", "pass"}}}},
             {result}});
  draft.base_label = std::move(result);
}

/// Where every clip of a lane above the lowest lands, when all land alike: then its frames, and
/// the frames that a chain keeps once its clip has ended, are little larger than the picture.
std::optional<Placement> shared_landing(const Lane& lane, const Canvas& canvas) {
  std::optional<Placement> shared;
  for (const LaneEntry& entry : lane.entries) {
    const auto placed = landing(*entry.planned, canvas);
    if (!placed || (shared && *placed != *shared)) return std::nullopt;
    shared = placed;
  }
  return shared;
}

/// Each lane of pictures becomes one stream of the export's frames, and the lowest one, on
/// black, is the canvas: so the graph shows only the clips of this moment, and at most one layer
/// per lane is laid over another.
Result<void> add_pictures(const ClipPlan& plan, const Canvas& canvas,
                          const ExportEnvironment& environment, GraphDraft& draft) {
  const auto lanes = arrange_lanes(plan.clips, [&](const PlannedClip& planned) {
    using Window = std::optional<std::pair<std::int64_t, std::int64_t>>;
    if (!shows_picture(planned.picture)) return Window{};
    return Window{{frame_at(planned.start_ms, canvas.fps),
                   std::min(frame_at(planned.end_ms, canvas.fps), canvas.frames)}};
  });
  if (lanes.empty()) {
    draft.add({{}, backdrop_frames(canvas, Backdrop::opaque, canvas.frames), {draft.base_label}});
    return {};
  }

  for (std::size_t i = 0; i < lanes.size(); ++i) {
    const Lane& lane = lanes[i];
    const Backdrop backdrop = i == 0 ? Backdrop::opaque : Backdrop::transparent;
    // A track holds clips of one kind.
    if (lane.entries.front().planned->picture == PictureKind::text) {
      auto layer = add_texts(lane, backdrop, canvas, environment, draft);
      if (!layer) return fail(layer.error());
      stack_lane(i, lane, std::move(*layer), draft);
      continue;
    }
    const auto placed = i == 0 ? std::nullopt : shared_landing(lane, canvas);
    // Its gaps are as large as its frames.
    Canvas lane_frame = canvas;
    if (placed) {
      lane_frame.width = placed->width;
      lane_frame.height = placed->height;
    }
    std::vector<std::string> segments;
    std::int64_t reached = 0;
    // All gaps of the lane are cut from one source: each source keeps a frame of the canvas's
    // size until the export ends.
    std::vector<std::size_t> gap_segments;
    std::vector<std::int64_t> gap_frames;
    // Also before the first clip: a layer that waited for its first picture would hold back the
    // frames of every other clip that reads the same input.
    const auto fill_until = [&](std::int64_t frame) {
      if (frame <= reached) return;
      gap_segments.push_back(segments.size());
      gap_frames.push_back(frame - reached);
      segments.push_back(fmt::format("v_gap_{}_{}", lane.label, segments.size()));
      reached = frame;
    };
    // Video clips that go on from one another in one file and look alike share one chain.
    std::vector<SlottedClip> run;
    VideoTreatment run_treatment;
    const auto close_run = [&] {
      if (run.empty()) return;
      segments.push_back(build_video_run(run, canvas, draft));
      reached = run.back().slot.first_frame + run.back().slot.frames;
      run.clear();
    };
    const auto slotted_at = [&](std::size_t e) {
      const LaneEntry& entry = lane.entries[e];
      return SlottedClip{entry.planned,
                         Slot{entry.start, entry.end - entry.start, backdrop, placed}};
    };
    for (std::size_t e = 0; e < lane.entries.size(); ++e) {
      const LaneEntry& entry = lane.entries[e];
      const SlottedClip slotted = slotted_at(e);
      VideoTreatment treatment = treatment_of(*entry.planned, canvas, backdrop);
      std::ranges::move(treatment.log, std::back_inserter(draft.log));
      // The stills that one opening reads follow one another here, the first of them first.
      if (const auto still = entry.planned->source.still_index) {
        if (*still > 0) continue;
        close_run();
        fill_until(entry.start);
        std::vector<SlottedClip> sequence;
        for (std::size_t f = e; f < lane.entries.size(); ++f) {
          const SourceCut& cut = lane.entries[f].planned->source;
          if (!cut.still_index || cut.input != entry.planned->source.input) break;
          sequence.push_back(slotted_at(f));
        }
        segments.push_back(build_still_sequence(sequence, canvas, draft));
        reached = sequence.back().slot.first_frame + sequence.back().slot.frames;
        continue;
      }
      if (!run.empty() && !shares_treatment(run.back(), run_treatment, slotted, treatment)) {
        close_run();
      }
      if (run.empty()) fill_until(entry.start);
      run.push_back(slotted);
      run_treatment = std::move(treatment);
    }
    close_run();
    if (i == 0) fill_until(canvas.frames);
    if (gap_frames.size() == 1) {
      draft.add({{},
                 backdrop_frames(lane_frame, backdrop, gap_frames.front()),
                 {segments[gap_segments.front()]}});
    } else if (!gap_frames.empty()) {
      std::int64_t frames = 0;
      for (const std::int64_t each : gap_frames) frames += each;
      FilterChain gaps = backdrop_frames(lane_frame, backdrop, frames);
      gaps.push_back(split_by_frames(gap_frames));
      FilterNode node{{}, std::move(gaps), {}};
      for (const std::size_t segment : gap_segments) node.outputs.push_back(segments[segment]);
      draft.add(std::move(node));
    }

    // Counted afresh, since concat cannot tell how long the last frame of a segment lasts.
    const std::string lane_label = i == 0 ? draft.base_label : "v_lane_" + lane.label;
    draft.add(
        {segments, {joined(segments.size(), true), frames_at_rate(canvas.fps)}, {lane_label}});
    stack_lane(i, lane, lane_label, draft, placed);
  }
  return {};
}

/// Each lane of sound becomes one stream, silent between its clips, and the lanes are mixed.
void add_sounds(const ClipPlan& plan, GraphDraft& draft) {
  const ChannelMix mix = choose_channel_mix(plan.clips);
  const std::string layout = channel_layout(plan.clips, mix);
  const auto sample_at = [](std::uint64_t ms) {
    return static_cast<std::int64_t>(ms * sound_rate / 1000);
  };
  const auto lanes = arrange_lanes(plan.clips, [&](const PlannedClip& planned) {
    using Window = std::optional<std::pair<std::int64_t, std::int64_t>>;
    if (!planned.sound) return Window{};
    return Window{
        {sample_at(planned.start_ms), sample_at(planned.end_ms + sound_tail_ms(*planned.clip))}};
  });

  for (const Lane& lane : lanes) {
    std::vector<std::string> segments;
    std::int64_t reached = 0;
    for (const LaneEntry& entry : lane.entries) {
      if (entry.start > reached) {
        std::string label = fmt::format("a_gap_{}_{}", lane.label, segments.size());
        draft.add({{},
                   {{"anullsrc", {{"r", fmt::format("{}", sound_rate)}, {"cl", layout}}},
                    {"atrim", {{"end_sample", fmt::format("{}", entry.start - reached)}}}},
                   {label}});
        segments.push_back(std::move(label));
      }
      segments.push_back(build_sound_segment(*entry.planned, mix, draft));
      reached = entry.end;
    }
    std::string label = fmt::format("a_lane_{}", lane.label);
    draft.add({segments, {joined(segments.size(), false)}, {label}});
    draft.audio_labels.push_back(std::move(label));
  }
}

}  // namespace

Result<ExportGraph> build_export_filter_graph(const KivoProject& project,
                                              const ExportConfig& config,
                                              const ExportEnvironment& environment) {
  auto plan = plan_clips(project, config, environment);
  if (!plan) return fail(plan.error());

  const std::uint64_t length_ms = project_duration_ms(project);
  const std::uint64_t export_ms = length_ms == 0 ? empty_project_ms : length_ms;
  const Canvas canvas{static_cast<double>(config.width), static_cast<double>(config.height),
                      config.fps, to_seconds(export_ms), frame_at(export_ms, config.fps)};
  GraphDraft draft;
  draft.nodes = plan->copies;
  if (auto added = add_pictures(*plan, canvas, environment, draft); !added) {
    return fail(added.error());
  }
  add_sounds(*plan, draft);

  std::vector<SubtitleCue> cues;
  for (const PlannedClip& planned : plan->clips) {
    if (planned.picture == PictureKind::subtitle) collect_cues(*planned.clip, cues);
  }

  ExportGraph result;
  if (!cues.empty()) {
    const SubtitleFrame frame{canvas.width,
                              canvas.height,
                              canvas.fps,
                              environment.subtitle_font.family,
                              environment.subtitle_metrics,
                              environment.subtitle_advances};
    result.subtitles = format_subtitles(std::move(cues), frame);
    burn_in_subtitles(environment.subtitle_path, draft);
  }
  draft.add({{draft.base_label}, {format_to("yuv420p")}, {"v_out"}});
  result.has_audio = !draft.audio_labels.empty();
  if (result.has_audio) {
    draft.add(
        {draft.audio_labels,
         {{"amix", {{"inputs", fmt::format("{}", draft.audio_labels.size())}, {"normalize", "0"}}}},
         {"a_out"}});
  }

  result.inputs = std::move(plan->inputs);
  result.graph = print_graph(draft.nodes);
  result.nodes = std::move(draft.nodes);
  result.total_seconds = canvas.total_seconds;
  result.log = std::move(draft.log);
  return result;
}

}  // namespace kivo
