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

std::int32_t even_size(double pixels) {
  return truncate_to_int(2 * std::round(pixels * 0.5));
}

std::int32_t drawn_size(double box_pixels, double scale) {
  const std::int32_t size = even_size(box_pixels * std::abs(scale));
  return size == 0 ? 2 : size;
}

ClipLayout default_layout(PictureKind kind) {
  return kind == PictureKind::picture_in_picture ? plain_layout(0.25, 0.25, 0.5, 0.5)
                                                 : plain_layout(0, 0, 1, 1);
}

std::optional<std::string> opacity_filter(const ClipLayout& layout) {
  const double opacity = std::clamp(layout.opacity.value_or(1.0), 0.0, 1.0);
  if (!differs(opacity, 1)) return std::nullopt;
  return fmt::format("colorchannelmixer=aa={:.3f}", opacity);
}

std::optional<std::string> rotation_filter(double radians) {
  if (!differs(radians, 0)) return std::nullopt;
  return fmt::format("rotate={0}:ow=rotw({0}):oh=roth({0}):c=none", shortest_decimal(radians));
}

std::string backdrop_frames(const Canvas& canvas, Backdrop backdrop) {
  const bool opaque = backdrop == Backdrop::opaque;
  return fmt::format("color=c={}:s={}x{}:r={},format={}", opaque ? "black" : "black@0.0",
                     round_to_int(canvas.width), round_to_int(canvas.height),
                     shortest_decimal(canvas.fps), opaque ? "yuv420p" : "yuva420p");
}

std::string overlay_on_box(const Box& box) {
  return fmt::format("overlay=x={:.3f}-(w-{:.3f})/2:y={:.3f}-(h-{:.3f})/2", box.x, box.width, box.y,
                     box.height);
}

std::string place_held(const std::string& layer_label, const Box& box, const std::string& name,
                       const Slot& slot, const Canvas& canvas, GraphDraft& draft) {
  draft.add("{},trim=end_frame=1[v_sheet_{}]", backdrop_frames(canvas, slot.backdrop), name);
  // Repeating a frame only refers to it again: the slot costs one frame, however long it is.
  std::string result = "v_seg_" + name;
  draft.add("[v_sheet_{}][{}]{},loop=loop={}:size=1,setpts=N/({}*TB)[{}]", name, layer_label,
            overlay_on_box(box), std::max<std::int64_t>(0, slot.frames - 1),
            shortest_decimal(canvas.fps), result);
  return result;
}

}  // namespace kivo
