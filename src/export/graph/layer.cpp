#include "export/graph/layer.h"

#include <algorithm>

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

std::optional<std::string> opacity_filter(const ClipLayout& layout) {
  const double opacity = std::clamp(layout.opacity.value_or(1.0), 0.0, 1.0);
  if (!differs(opacity, 1)) return std::nullopt;
  return fmt::format("colorchannelmixer=aa={:.3f}", opacity);
}

std::optional<std::string> rotation_filter(double radians) {
  if (!differs(radians, 0)) return std::nullopt;
  return fmt::format("rotate={0}:ow=rotw({0}):oh=roth({0}):c=none", shortest_decimal(radians));
}

void overlay_layer(const std::string& layer_label, const Box& box, const PlannedClip& planned,
                   GraphDraft& draft) {
  std::string result = "v_base_" + planned.name;
  draft.add(
      "[{}][{}]overlay=x={:.3f}-(w-{:.3f})/2:y={:.3f}-(h-{:.3f})/2"
      ":enable='between(t,{:.3f},{:.3f})'[{}]",
      draft.base_label, layer_label, box.x, box.width, box.y, box.height, planned.start_seconds,
      planned.end_seconds, result);
  draft.base_label = std::move(result);
}

}  // namespace kivo
