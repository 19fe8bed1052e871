#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "export/graph/clip_plan.h"
#include "export/graph/graph_draft.h"

// What picture layers and text layers have in common.
namespace kivo {

/// Layers are worked on in RGB and end with this. Left to itself FFmpeg converts with BT.601,
/// while the file is tagged BT.709. Only chroma is scaled here, and averaging does that fastest.
inline constexpr std::string_view to_output_colours =
    "scale=out_color_matrix=bt709:flags=area,format=yuva420p";

/// A rectangle of the canvas, in pixels.
struct Box {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct Canvas {
  double width = 0;
  double height = 0;
  double fps = 0;
  double total_seconds = 0;

  Box box_of(const ClipLayout& layout) const {
    return {layout.x * width, layout.y * height, layout.w * width, layout.h * height};
  }
};

/// A layout with a box, in fractions of the canvas, and nothing else.
ClipLayout plain_layout(double x, double y, double w, double h);

/// Nothing for an opaque layer.
std::optional<std::string> opacity_filter(const ClipLayout& layout);

/// Nothing for an upright layer. The frame grows to hold the turned picture.
std::optional<std::string> rotation_filter(double radians);

/// Lays `layer_label` over the picture so far for the clip's window, centred on `box` whatever
/// size the layer ended with.
void overlay_layer(const std::string& layer_label, const Box& box, const PlannedClip& planned,
                   GraphDraft& draft);

}  // namespace kivo
