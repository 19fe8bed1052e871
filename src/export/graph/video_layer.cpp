#include "export/graph/video_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <tuple>

#include "export/graph/filter_text.h"
#include "export/graph/picture_adjustments.h"

namespace kivo {
namespace {

struct Size {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

/// The filters of a clip's picture settings.
FilterChain adjustment_filters(const KivoClip& clip) {
  if (!clip.video_adjustments) return {};
  GraphDraft scratch;
  ClipFilters filters(clip.id, scratch);
  add_picture_adjustments(*clip.video_adjustments, filters);
  return filters.chain();
}

/// Whether each of them can be turned on for some frames only.
bool adjusts_per_frame(const KivoClip& clip) {
  return std::ranges::none_of(adjustment_filters(clip),
                              [](const Filter& filter) { return filter.name == "format"; });
}

/// Joined clips must agree on it; laid over a canvas, a picture's own was dropped anyway.
Filter square_pixels() {
  return {"setsar", {{{}, "1"}}};
}

/// Pads the picture to the canvas, centred on `box`, which has the picture's even size.
Filter centred_padding(const Box& box, const Canvas& canvas) {
  return {"pad",
          {{{}, fmt::format("{}", round_to_int(canvas.width))},
           {{}, fmt::format("{}", round_to_int(canvas.height))},
           {{}, fmt::format("{:.3f}-(iw-{:.3f})/2", box.x, box.width)},
           {{}, fmt::format("{:.3f}-(ih-{:.3f})/2", box.y, box.height)},
           {"color", "black@0.0"}}};
}

Filter padding_at(std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y) {
  return {"pad",
          {{{}, fmt::format("{}", width)},
           {{}, fmt::format("{}", height)},
           {{}, fmt::format("{}", x)},
           {{}, fmt::format("{}", y)},
           {"color", "black@0.0"}}};
}

/// Pads the picture to the frame that its lane lays on the canvas.
Filter padding_at(const Placement& placed) {
  return padding_at(placed.width, placed.height, placed.left, placed.top);
}

Filter scale_to(std::int32_t width, std::int32_t height, bool keeps_proportions,
                std::string flags) {
  Filter scale{"scale", {{{}, fmt::format("{}", width)}, {{}, fmt::format("{}", height)}}};
  if (keeps_proportions) scale.options.push_back({"force_original_aspect_ratio", "decrease"});
  scale.options.push_back({"flags", std::move(flags)});
  return scale;
}

/// A clip's own settings, or those of each clip of a run for its stretch of the run's frames: one
/// chain for the run costs the memory of one clip's filters that hold frames, and these filters
/// change the frames in place.
void add_adjustments(const PlannedClip& planned, const Run* run, ClipFilters& filters) {
  if (run == nullptr) {
    if (planned.clip->video_adjustments) {
      add_picture_adjustments(*planned.clip->video_adjustments, filters);
    }
    return;
  }
  if (run->empty()) return;
  const std::int64_t start = run->front().slot.first_frame;
  for (const SlottedClip& member : *run) {
    const std::int64_t from = member.slot.first_frame - start;
    for (Filter filter : adjustment_filters(*member.planned->clip)) {
      filter.options.push_back(
          quoted("enable", fmt::format("between(n,{},{})", from, from + member.slot.frames - 1)));
      filters.add(std::move(filter));
    }
  }
}

/// A size of our own for a turned picture, so that it can be placed without measuring it.
Size turned_size(const Size& size, double radians) {
  const auto turned = [&](double along, double across) {
    const double extent =
        std::abs(along * std::cos(radians)) + std::abs(across * std::sin(radians));
    return static_cast<std::int32_t>(2 * std::ceil(extent / 2 - 1e-9));
  };
  return {turned(size.width, size.height), turned(size.height, size.width)};
}

/// The size that a clip with a layout is scaled to, before it is turned.
Size drawn_picture(const ClipLayout& layout, const Box& box) {
  return {drawn_size(box.width, layout.scale_x.value_or(1.0)),
          drawn_size(box.height, layout.scale_y.value_or(1.0))};
}

/// The angles of a run's clips, each for its stretch of the run's frames, in one frame that holds
/// the largest of them.
struct Turning {
  std::string angle;
  Size size;
};

/// Scale, adjustments, mirroring, opacity and rotation, in RGB. On black, where the alpha is
/// dropped, opacity darkens the picture instead. Answers the picture's size where it is known: a
/// clip without a layout keeps its proportions inside its box.
std::optional<Size> add_look(const PlannedClip& planned, const ClipLayout& layout, const Box& box,
                             bool on_black, const Run* run, ClipFilters& filters,
                             const Turning* turning = nullptr) {
  const KivoClip& clip = *planned.clip;
  const double scale_x = layout.scale_x.value_or(1.0);
  const double scale_y = layout.scale_y.value_or(1.0);
  Size size = drawn_picture(layout, box);
  Filter scale =
      scale_to(size.width, size.height, !clip.layout, "lanczos+accurate_rnd+full_chroma_int");
  if (planned.source.facts.is_untagged_hd) scale.options.push_back({"in_color_matrix", "bt709"});
  filters.add(std::move(scale));
  filters.add(format_to("rgba"));
  add_adjustments(planned, run, filters);

  // Before the rotation: a clip is mirrored in its own frame.
  if (scale_x < 0) filters.add(Filter{"hflip"});
  if (scale_y < 0) filters.add(Filter{"vflip"});

  if (const auto opacity = opacity_filter(layout)) {
    if (on_black) {
      const double alpha = std::clamp(layout.opacity.value_or(1.0), 0.0, 1.0);
      const std::string weight = fmt::format("{:.3f}", alpha);
      filters.add(Filter{"colorchannelmixer",
                         {{"rr", weight}, {"gg", weight}, {"bb", weight}, {"aa", weight}}});
    } else {
      filters.add(*opacity);
    }
    filters.log("Adding opacity filter: {}", print_filter(*opacity));
  } else {
    filters.log("Skipping opacity filter (fully opaque)");
  }
  const double radians = layout.rotation.value_or(0);
  if (const auto rotation = rotation_filter(radians)) {
    if (!clip.layout) {
      filters.add(*rotation);
      return std::nullopt;
    }
    if (turning != nullptr) {
      size = turning->size;
      // Corners left unfilled would keep what another angle drew there.
      filters.add(Filter{"rotate",
                         {quoted("a", turning->angle),
                          {"ow", fmt::format("{}", size.width)},
                          {"oh", fmt::format("{}", size.height)},
                          {"c", "black@0.0"}}});
    } else {
      size = turned_size(size, radians);
      filters.add(Filter{"rotate",
                         {{{}, shortest_decimal(radians)},
                          {"ow", fmt::format("{}", size.width)},
                          {"oh", fmt::format("{}", size.height)},
                          {"c", "none"}}});
    }
  }
  if (!clip.layout) return std::nullopt;
  return size;
}

void add_picture_filters(const PlannedClip& planned, const ClipLayout& layout, const Box& box,
                         const Run* run, ClipFilters& filters) {
  add_look(planned, layout, box, false, run, filters);
  filters.add(to_output_colours());
}

/// Places the picture on the canvas with filters that only pass frames on: cut to what lies on
/// the canvas, then padded. `box` has the even size that the picture is centred on.
void add_padding(std::optional<Size> picture, const Box& box, const Canvas& canvas,
                 ClipFilters& filters) {
  const std::int32_t width = round_to_int(canvas.width);
  const std::int32_t height = round_to_int(canvas.height);
  if (!picture) {
    filters.add(centred_padding(box, canvas));
    return;
  }
  const auto x = static_cast<std::int32_t>(std::lround(box.x - (picture->width - box.width) / 2));
  const auto y = static_cast<std::int32_t>(std::lround(box.y - (picture->height - box.height) / 2));
  const std::int32_t left = std::max(0, -x);
  const std::int32_t top = std::max(0, -y);
  const std::int32_t shown_width = std::min(picture->width - left, width - std::max(0, x));
  const std::int32_t shown_height = std::min(picture->height - top, height - std::max(0, y));
  if (shown_width <= 0 || shown_height <= 0) {
    // Wholly off the canvas.
    filters.add(read_chain("crop=2:2:0:0,lutrgb=a=0"));
    filters.add(padding_at(width, height, 0, 0));
    return;
  }
  if (shown_width < picture->width || shown_height < picture->height) {
    filters.add(Filter{"crop",
                       {{{}, fmt::format("{}", shown_width)},
                        {{}, fmt::format("{}", shown_height)},
                        {{}, fmt::format("{}", left)},
                        {{}, fmt::format("{}", top)}}});
  }
  filters.add(padding_at(width, height, std::max(0, x), std::max(0, y)));
}

bool fills_canvas(const ClipLayout& layout) {
  return layout.x == 0 && layout.y == 0 && layout.w == 1 && layout.h == 1;
}

/// Whether a plain picture is decoded at the canvas's size, and so is written as it is decoded.
bool decoded_at_size(const PlannedClip& planned, const ClipLayout& layout, const Canvas& canvas) {
  const SourceFacts& facts = planned.source.facts;
  return fills_canvas(layout) && facts.width == static_cast<std::uint32_t>(canvas.width) &&
         facts.height == static_cast<std::uint32_t>(canvas.height);
}

/// A picture in the export's colours that needs only sizing and placing: upright, opaque,
/// unmirrored and unadjusted, filling the canvas or, taken frame for frame, inside it.
bool is_plain(const PlannedClip& planned, const ClipLayout& layout) {
  const KivoClip& clip = *planned.clip;
  const bool unscaled = layout.scale_x.value_or(1) == 1 && layout.scale_y.value_or(1) == 1;
  const bool fills = fills_canvas(layout);
  if (!planned.source.facts.is_plain_bt709 || !unscaled || !(fills || planned.frame_for_frame) ||
      opacity_filter(layout) || rotation_filter(layout.rotation.value_or(0))) {
    return false;
  }
  return adjustment_filters(clip).empty();
}

/// A plain picture skips the trip through RGB, and one of the canvas's size is written as it is
/// decoded.
std::string add_plain(const PlannedClip& planned, const std::string& input, const std::string& name,
                      const ClipLayout& layout, const Canvas& canvas, const Slot& slot,
                      GraphDraft& draft) {
  const KivoClip& clip = *planned.clip;
  const bool opaque = slot.backdrop == Backdrop::opaque;
  ClipFilters filters(clip.id, draft);
  filters.log("Skipping opacity filter (fully opaque)");
  const bool at_size = decoded_at_size(planned, layout, canvas);
  if (!at_size) {
    Box box = canvas.box_of(layout);
    box.width = even_size(box.width);
    box.height = even_size(box.height);
    filters.add(
        scale_to(round_to_int(box.width), round_to_int(box.height), !clip.layout, "lanczos"));
    if (!opaque) filters.add(format_to("yuva420p"));
    filters.add(slot.placed_by_lane ? padding_at(*slot.placed_by_lane)
                                    : centred_padding(box, canvas));
  } else if (!opaque) {
    filters.add(format_to("yuva420p"));
  }
  if (opaque) filters.add(format_to("yuv420p"));
  // Joined clips must agree on it, and a scale to another shape changes it. Where nothing was
  // scaled, the filter is left out: in every clip it would cost FFmpeg memory for every clip.
  if (!at_size) filters.add(square_pixels());
  std::string result = "v_seg_" + name;
  draft.add({{input}, filters.chain(), {result}});
  return result;
}

/// Each decoded frame is one frame of the slot, so no filter holds or repeats one: the picture is
/// placed by padding it to the canvas.
std::string add_frame_for_frame(const PlannedClip& planned, const std::string& input,
                                const std::string& name, const ClipLayout& layout,
                                const Canvas& canvas, const Slot& slot, const Run* run,
                                GraphDraft& draft) {
  const bool opaque = slot.backdrop == Backdrop::opaque;
  Box box = canvas.box_of(layout);
  ClipFilters filters(planned.clip->id, draft);
  add_picture_filters(planned, layout, box, run, filters);
  box.width = even_size(box.width);
  box.height = even_size(box.height);
  filters.add(slot.placed_by_lane ? padding_at(*slot.placed_by_lane)
                                  : centred_padding(box, canvas));
  if (opaque) filters.add(format_to("yuv420p"));
  filters.add(square_pixels());
  std::string result = "v_seg_" + name;
  draft.add({{input}, filters.chain(), {result}});
  return result;
}

/// Sizes, adjusts and places a clip's frames, or a still's one frame; with `run`, the frames of
/// all its clips, each adjusted as its own clip says.
std::string treat(const PlannedClip& planned, const std::string& input, const std::string& name,
                  const Canvas& canvas, const Slot& slot, const Run* run, GraphDraft& draft) {
  const KivoClip& clip = *planned.clip;
  const ClipLayout layout = clip.layout.value_or(default_layout(planned.picture));
  const bool moves = planned.frame_for_frame || planned.source.clocked;
  if (moves && is_plain(planned, layout))
    return add_plain(planned, input, name, layout, canvas, slot, draft);
  if (planned.frame_for_frame)
    return add_frame_for_frame(planned, input, name, layout, canvas, slot, run, draft);

  Box box = canvas.box_of(layout);
  ClipFilters filters(clip.id, draft);
  const bool opaque = slot.backdrop == Backdrop::opaque;
  if (planned.source.clocked) {
    const auto picture = add_look(planned, layout, box, opaque, run, filters);
    box.width = even_size(box.width);
    box.height = even_size(box.height);
    if (slot.placed_by_lane) {
      filters.add(padding_at(*slot.placed_by_lane));
    } else {
      add_padding(picture, box, canvas, filters);
    }
    filters.add(to_output_colours());
    if (opaque) filters.add(format_to("yuv420p"));
    filters.add(square_pixels());
    std::string result = "v_seg_" + name;
    draft.add({{input}, filters.chain(), {result}});
    return result;
  }

  // What is neither taken frame for frame nor on the clock is a still.
  add_picture_filters(planned, layout, box, run, filters);
  const std::string processed = "v_proc_" + name;
  draft.add({{input}, filters.chain(), {processed}});
  box.width = even_size(box.width);
  box.height = even_size(box.height);
  return place_held(processed, box, name, slot, canvas, draft);
}

/// Answers the label of the clip's frames, exactly one for each frame of its slot, or a still's
/// one frame.
std::string time_clip(const SlottedClip& slotted, GraphDraft& draft) {
  const PlannedClip& planned = *slotted.planned;
  const SourceCut& cut = planned.source;
  if (cut.facts.is_still || cut.clocked) return cut.pad;
  std::string timed = "v_tmp_" + planned.name;
  draft.add({{cut.pad},
             {{"trim",
               {{"start", fmt::format("{:.6f}", cut.start_seconds)},
                {"end", fmt::format("{:.6f}", cut.end_seconds)}}},
              {"setpts", {{{}, "PTS-STARTPTS"}}}},
             {timed}});
  return timed;
}

/// Whether the clip is placed by padding its picture on the clock, where a run can place and turn
/// each of its clips for its own frames instead.
bool placed_apart(const PlannedClip& planned) {
  const KivoClip& clip = *planned.clip;
  return planned.source.clocked && !planned.frame_for_frame && clip.layout &&
         !is_plain(planned, *clip.layout);
}

/// Whether the clips of a run lie or turn differently.
bool moves_within(const Run& run) {
  const auto place = [](const SlottedClip& member) {
    const ClipLayout& layout = *member.planned->clip->layout;
    return std::tuple{layout.x, layout.y, layout.rotation.value_or(0)};
  };
  return std::ranges::any_of(
      run, [&](const SlottedClip& member) { return place(member) != place(run.front()); });
}

/// Turns and places each clip of a run as its own layout says, for its stretch of the run's
/// frames: an overlay that moves with each frame lays the pictures on a clear sheet. A chain of
/// padding for each place would keep frames of the canvas's size for every clip until the export
/// ends.
std::string place_apart(const Run& run, const std::string& input, const Canvas& canvas,
                        const Run* adjusting, GraphDraft& draft) {
  const PlannedClip& first = *run.front().planned;
  const ClipLayout& layout = *first.clip->layout;
  const bool turns = rotation_filter(layout.rotation.value_or(0)).has_value();
  const std::int64_t start = run.front().slot.first_frame;
  std::vector<std::string> angles;
  std::vector<Box> boxes;
  std::vector<std::string> stretches;
  Size size;
  for (const SlottedClip& member : run) {
    const ClipLayout& own = *member.planned->clip->layout;
    Box box = canvas.box_of(own);
    const double radians = own.rotation.value_or(0);
    Size drawn = drawn_picture(own, box);
    if (turns) drawn = turned_size(drawn, radians);
    size = {std::max(size.width, drawn.width), std::max(size.height, drawn.height)};
    box.width = even_size(box.width);
    box.height = even_size(box.height);
    boxes.push_back(box);
    // Half a frame to spare on either side, since both filters see times, not frame numbers.
    const std::int64_t from = member.slot.first_frame - start;
    stretches.push_back(
        fmt::format("gte(t,{:.6f})*lt(t,{:.6f})", (static_cast<double>(from) - 0.5) / canvas.fps,
                    (static_cast<double>(from + member.slot.frames) - 0.5) / canvas.fps));
    angles.push_back(fmt::format("{}*{}", stretches.back(), shortest_decimal(radians)));
  }
  std::vector<std::string> xs;
  std::vector<std::string> ys;
  for (std::size_t k = 0; k < run.size(); ++k) {
    const Box& box = boxes[k];
    xs.push_back(
        fmt::format("{}*{}", stretches[k], std::lround(box.x - (size.width - box.width) / 2)));
    ys.push_back(
        fmt::format("{}*{}", stretches[k], std::lround(box.y - (size.height - box.height) / 2)));
  }

  const Turning turning{balanced_sum(angles), size};
  const Slot& last = run.back().slot;
  const bool opaque = last.backdrop == Backdrop::opaque;
  const std::string& name = first.name;
  ClipFilters filters(first.clip->id, draft);
  add_look(first, layout, canvas.box_of(layout), opaque, adjusting, filters,
           turns ? &turning : nullptr);
  const std::string turned = "v_turned_" + name;
  draft.add({{input}, filters.chain(), {turned}});
  const std::string sheet = "v_sheet_" + name;
  draft.add(
      {{},
       {{"color",
         {{"c", "black@0.0"},
          {"s", fmt::format("{}x{}", round_to_int(canvas.width), round_to_int(canvas.height))},
          {"r", shortest_decimal(canvas.fps)}}},
        format_to("rgba"),
        {"trim", {{"end_frame", fmt::format("{}", last.first_frame + last.frames - start)}}}},
       {sheet}});
  FilterChain laid{
      {"overlay",
       {quoted("x", balanced_sum(xs)), quoted("y", balanced_sum(ys)), {"format", "rgb"}}}};
  append(laid, to_output_colours());
  if (opaque) laid.push_back(format_to("yuv420p"));
  laid.push_back(square_pixels());
  std::string result = "v_seg_" + name;
  draft.add({{sheet, turned}, std::move(laid), {result}});
  return result;
}

}  // namespace

std::optional<Placement> landing(const PlannedClip& planned, const Canvas& canvas) {
  const KivoClip& clip = *planned.clip;
  // A still is held by an overlay of its own, and a picture without a layout keeps proportions
  // that only its frames tell.
  const bool moves = planned.frame_for_frame || planned.source.clocked;
  if (!moves || !clip.layout || planned.source.facts.is_still) return std::nullopt;
  const ClipLayout& layout = *clip.layout;
  const Box box = canvas.box_of(layout);
  const std::int32_t box_width = even_size(box.width);
  const std::int32_t box_height = even_size(box.height);
  const std::int32_t width = round_to_int(canvas.width);
  const std::int32_t height = round_to_int(canvas.height);
  const bool turns = rotation_filter(layout.rotation.value_or(0)).has_value();
  Size picture = drawn_picture(layout, box);
  if (turns) picture = turned_size(picture, layout.rotation.value_or(0));

  // As the padding of each path would place it: centred on the box as FFmpeg reads the figures,
  // cut to whole pixels and to the chroma grid; or, on the clock, at whole pixels in RGB.
  const bool plain = is_plain(planned, layout);
  const bool centred = plain || planned.frame_for_frame;
  if (plain) {
    picture = decoded_at_size(planned, layout, canvas) ? Size{width, height}
                                                       : Size{box_width, box_height};
  }
  const auto read_back = [](double at) {
    return std::strtod(fmt::format("{:.3f}", at).c_str(), nullptr);
  };
  const auto place = [&](double at, std::int32_t drawn, std::int32_t even_box) {
    return centred ? static_cast<std::int32_t>(read_back(at) - (drawn - even_box) / 2.0)
                   : static_cast<std::int32_t>(std::lround(at - (drawn - even_box) / 2.0));
  };
  struct Span {
    std::int32_t start = 0;
    std::int32_t margin = 0;
    std::int32_t length = 0;
  };
  const auto span = [&](double at, std::int32_t drawn, std::int32_t even_box,
                        std::int32_t whole) -> std::optional<Span> {
    std::int32_t from = place(at, drawn, even_box);
    // Padding cuts what lies off the canvas, or centres it.
    if (from < 0 || from + drawn > whole) return std::nullopt;
    // Padding in YUV puts the picture on the chroma grid.
    if (centred) from &= ~1;
    // A chroma sample of nothing on either side, but at the canvas's edges: FFmpeg's overlay
    // weighs the last samples of a frame otherwise than those within it.
    const std::int32_t start = std::max(0, (from & ~1) - 2);
    const std::int32_t end = std::min(whole, ((from + drawn + 1) & ~1) + 2);
    if ((end - start) % 2 != 0) return std::nullopt;
    return Span{start, from - start, end - start};
  };
  const auto across = span(box.x, picture.width, box_width, width);
  const auto down = span(box.y, picture.height, box_height, height);
  if (!across || !down) return std::nullopt;
  return Placement{across->start, down->start,    across->length,
                   down->length,  across->margin, down->margin};
}

VideoTreatment treatment_of(const PlannedClip& planned, const Canvas& canvas, Backdrop backdrop) {
  GraphDraft scratch;
  treat(planned, "in", "run", canvas, Slot{0, 1, backdrop}, nullptr, scratch);
  // Compared in one place and at one angle, which a run sets for each of its clips.
  const bool apart = placed_apart(planned);
  KivoClip unplaced_clip = *planned.clip;
  PlannedClip unplaced = planned;
  if (apart) {
    ClipLayout& layout = *unplaced_clip.layout;
    layout.x = 0.5;
    layout.y = 0.5;
    layout.rotation = rotation_filter(layout.rotation.value_or(0)) ? 1.0 : 0.0;
    unplaced.clip = &unplaced_clip;
  }
  GraphDraft compared;
  treat(unplaced, "in", "run", canvas, Slot{0, 1, backdrop}, nullptr, compared);
  GraphDraft unadjusted;
  const Run none;
  treat(unplaced, "in", "run", canvas, Slot{0, 1, backdrop}, &none, unadjusted);
  return {std::move(compared.nodes), std::move(unadjusted.nodes), adjusts_per_frame(*planned.clip),
          apart, std::move(scratch.log)};
}

bool shares_treatment(const SlottedClip& last, const VideoTreatment& last_treatment,
                      const SlottedClip& next, const VideoTreatment& next_treatment) {
  const PlannedClip& a = *last.planned;
  const PlannedClip& b = *next.planned;
  // Clips of files decoded to one size can be joined before their one chain, as a track that
  // cuts between two cameras does.
  const SourceFacts& from = a.source.facts;
  const SourceFacts& to = b.source.facts;
  const bool joinable = a.clip->asset_id == b.clip->asset_id ||
                        (from.width > 0 && from.height > 0 && from.width == to.width &&
                         from.height == to.height && !to.is_still);
  return !a.source.facts.is_still && joinable && a.frame_for_frame == b.frame_for_frame &&
         last_treatment.placed_apart == next_treatment.placed_apart &&
         last.slot.first_frame + last.slot.frames == next.slot.first_frame &&
         (last_treatment.nodes == next_treatment.nodes ||
          (last_treatment.unadjusted == next_treatment.unadjusted &&
           last_treatment.adjusts_per_frame && next_treatment.adjusts_per_frame));
}

std::string build_video_run(const std::vector<SlottedClip>& run, const Canvas& canvas,
                            GraphDraft& draft) {
  const SlottedClip& first = run.front();
  Slot slot = first.slot;
  std::vector<std::string> frames;
  for (const SlottedClip& slotted : run) frames.push_back(time_clip(slotted, draft));
  std::string input = frames.front();
  if (run.size() > 1) {
    slot.frames = run.back().slot.first_frame + run.back().slot.frames - slot.first_frame;
    input = "v_run_" + first.planned->name;
    draft.add({frames, {joined(run.size(), true), frames_at_rate(canvas.fps)}, {input}});
  }
  // The log lines of each clip were written when its treatment was compared.
  GraphDraft chain;
  const bool alike = std::ranges::all_of(run, [&](const SlottedClip& member) {
    return adjustment_filters(*member.planned->clip) == adjustment_filters(*first.planned->clip);
  });
  const Run* adjusting = alike ? nullptr : &run;
  // Clips that the lane lays in one place need not be placed apart.
  std::string result =
      placed_apart(*first.planned) && moves_within(run) && !slot.placed_by_lane
          ? place_apart(run, input, canvas, adjusting, chain)
          : treat(*first.planned, input, first.planned->name, canvas, slot, adjusting, chain);
  std::ranges::move(chain.nodes, std::back_inserter(draft.nodes));
  return result;
}

std::string build_still_sequence(const std::vector<SlottedClip>& sequence, const Canvas& canvas,
                                 GraphDraft& draft) {
  const PlannedClip& first = *sequence.front().planned;
  const ClipLayout layout = first.clip->layout.value_or(default_layout(first.picture));
  Box box = canvas.box_of(layout);
  // The log lines of each still were written when its treatment was compared.
  GraphDraft chain;
  ClipFilters filters(first.clip->id, chain);
  add_picture_filters(first, layout, box, nullptr, filters);
  // Each still is due at the first frame of its slot, a hair early so that microseconds cannot
  // round it late.
  const std::int64_t start = sequence.front().slot.first_frame;
  std::vector<std::string> moments;
  for (std::size_t k = 0; k < sequence.size(); ++k) {
    const double frames = static_cast<double>(sequence[k].slot.first_frame - start) - 0.01;
    moments.push_back(fmt::format("eq(N,{})*{:.6f}", k, frames / canvas.fps));
  }
  const std::string processed = "v_proc_" + first.name;
  FilterChain placed = filters.chain();
  // Stills of other sizes follow the first: each is fitted afresh, and one that keeps its
  // proportions is padded to its box, so that every filter after these sees one size.
  const auto scale = std::ranges::find(placed, "scale", &Filter::name);
  if (scale != placed.end()) {
    scale->options.push_back({"eval", "frame"});
    if (!first.clip->layout && std::next(scale) != placed.end()) {
      placed.insert(std::next(scale, 2), {"pad",
                                          {{{}, fmt::format("{}", even_size(box.width))},
                                           {{}, fmt::format("{}", even_size(box.height))},
                                           {{}, "(ow-iw)/2"},
                                           {{}, "(oh-ih)/2"},
                                           {"color", "black@0.0"},
                                           {"eval", "frame"}}});
    }
  }
  placed.push_back({"settb", {{{}, "AVTB"}}});
  placed.push_back({"setpts", {quoted("", fmt::format("({})/TB", balanced_sum(moments)))}});
  chain.add({{first.source.pad}, std::move(placed), {processed}});
  box.width = even_size(box.width);
  box.height = even_size(box.height);
  const Slot& last = sequence.back().slot;
  const std::string sheet = "v_sheet_" + first.name;
  chain.add({{},
             backdrop_frames(canvas, last.backdrop, last.first_frame + last.frames - start),
             {sheet}});
  // The sheet sets the length, and each still stays on it until the next one is due.
  const std::string result = "v_seg_" + first.name;
  chain.add({{sheet, processed}, {overlay_on_box(box), frames_at_rate(canvas.fps)}, {result}});
  std::ranges::move(chain.nodes, std::back_inserter(draft.nodes));
  return result;
}

}  // namespace kivo
