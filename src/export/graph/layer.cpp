/*
 * Turns layout numbers and slots into the FFmpeg filters that layers are built from. Sizes are
 * settled first as even pixel counts, and the optional filters drop out when they would change
 * nothing. A held still combines most of the rest: one backdrop frame, the layer centred on it,
 * then a loop and fresh timestamps. Nothing is kept between calls; only the draft passed in is
 * changed.
 */
#include "export/graph/layer.h"

#include <algorithm>
#include <cmath>

#include "export/graph/filter_text.h"

namespace kivo {

ClipLayout plain_layout(double x, double y, double w, double h) {
  ClipLayout layout;
  layout.x = x;
  layout.y = y;
  layout.w = w;
  layout.h = h;
  return layout;
}

// Halves, rounds, then doubles, so 5 becomes 6, while anything under 1 becomes 0.
std::int32_t even_size(double pixels) {
  return truncate_to_int(2 * std::round(pixels * 0.5));
}

// A negative scale counts by its magnitude: a box of 100 at -0.5 gives 50.
std::int32_t drawn_size(double box_pixels, double scale) {
  const std::int32_t size = even_size(box_pixels * std::abs(scale));
  return size == 0 ? 2 : size;
}

ClipLayout default_layout(PictureKind kind) {
  return kind == PictureKind::picture_in_picture ? plain_layout(0.25, 0.25, 0.5, 0.5)
                                                 : plain_layout(0, 0, 1, 1);
}

FilterChain to_output_colours() {
  return {{"scale", {{"out_color_matrix", "bt709"}, {"flags", "area"}}}, format_to("yuva420p")};
}

FilterChain to_output_colours_once() {
  FilterChain chain = to_output_colours();
  // Relies on the scaler being the first filter of the chain.
  chain.front().options.push_back({"threads", "1"});
  return chain;
}

std::optional<Filter> opacity_filter(const ClipLayout& layout) {
  // An unset opacity counts as 1, and one above 1 is cut to it, so neither adds a filter.
  const double opacity = std::clamp(layout.opacity.value_or(1.0), 0.0, 1.0);
  if (!differs(opacity, 1)) return std::nullopt;
  return Filter{"colorchannelmixer", {{"aa", fmt::format("{:.3f}", opacity)}}};
}

std::optional<Filter> rotation_filter(double radians) {
  if (!differs(radians, 0)) return std::nullopt;
  const std::string angle = shortest_decimal(radians);
  return Filter{"rotate",
                {{{}, angle},
                 {"ow", fmt::format("rotw({})", angle)},
                 {"oh", fmt::format("roth({})", angle)},
                 {"c", "none"}}};
}

FilterChain backdrop_frames(const Canvas& canvas, Backdrop backdrop) {
  const bool opaque = backdrop == Backdrop::opaque;
  return {{"color",
           {{"c", opaque ? "black" : "black@0.0"},
            {"s", fmt::format("{}x{}", round_to_int(canvas.width), round_to_int(canvas.height))},
            {"r", shortest_decimal(canvas.fps)}}},
          format_to(opaque ? "yuv420p" : "yuva420p")};
}

FilterChain backdrop_frames(const Canvas& canvas, Backdrop backdrop, std::int64_t frames) {
  FilterChain chain = backdrop_frames(canvas, backdrop);
  chain.push_back({"trim", {{"end_frame", fmt::format("{}", frames)}}});
  return chain;
}

// `w` and `h` are the overlaid picture's own size: with a box at 100, 200 wide, a picture of 240
// starts at 80.
Filter overlay_on_box(const Box& box) {
  return {"overlay",
          {{"x", fmt::format("{:.3f}-(w-{:.3f})/2", box.x, box.width)},
           {"y", fmt::format("{:.3f}-(h-{:.3f})/2", box.y, box.height)}}};
}

Filter joined(std::size_t segments, bool video) {
  return {"concat",
          {{"n", fmt::format("{}", segments)}, {"v", video ? "1" : "0"}, {"a", video ? "0" : "1"}}};
}

// Lists running totals without the last, as the final output takes what remains: 3, 4, 5 gives
// "3|7".
Filter split_by_frames(const std::vector<std::int64_t>& counts) {
  std::vector<std::string> ends;
  std::int64_t reached = 0;
  for (std::size_t k = 0; k + 1 < counts.size(); ++k) {
    reached += counts[k];
    ends.push_back(fmt::format("{}", reached));
  }
  return {"segment", {{"frames", fmt::format("{}", fmt::join(ends, "|"))}}};
}

Filter frames_at_rate(double fps) {
  return {"setpts", {{{}, fmt::format("N/({}*TB)", shortest_decimal(fps))}}};
}

std::string place_held(const std::string& layer_label, const Box& box, const std::string& name,
                       const Slot& slot, const Canvas& canvas, GraphDraft& draft) {
  const std::string sheet = "v_sheet_" + name;
  draft.add({{}, backdrop_frames(canvas, slot.backdrop, 1), {sheet}});
  // Repeating a frame only refers to it again: the slot costs one frame, however long it is.
  std::string result = "v_seg_" + name;
  // `loop` counts repeats after the first showing, so 75 frames need 74. The floor of 0 matters
  // because FFmpeg takes -1 as endless. Timestamps come last, so that they number the repeats too.
  draft.add(
      {{sheet, layer_label},
       {overlay_on_box(box),
        {"loop",
         {{"loop", fmt::format("{}", std::max<std::int64_t>(0, slot.frames - 1))}, {"size", "1"}}},
        frames_at_rate(canvas.fps)},
       {result}});
  return result;
}

}  // namespace kivo
