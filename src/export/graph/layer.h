#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/graph/clip_plan.h"
#include "export/graph/graph_draft.h"

// What picture layers and text layers have in common.
namespace kivo {

/// Layers are worked on in RGB and end with this. Left to itself FFmpeg converts with BT.601,
/// while the file is tagged BT.709. Only chroma is scaled here, and averaging does that fastest.
FilterChain to_output_colours();
/// The same for a picture drawn once. Left to itself, FFmpeg's scaler keeps a context for each
/// thread of the machine until the export ends, about a megabyte for every caption.
FilterChain to_output_colours_once();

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
  std::int64_t frames = 0;

  Box box_of(const ClipLayout& layout) const {
    return {layout.x * width, layout.y * height, layout.w * width, layout.h * height};
  }
};

/// The nearest even number of pixels.
std::int32_t even_size(double pixels);

/// The picture's size along one side of its box. To FFmpeg a size of 0 means the source's own.
std::int32_t drawn_size(double box_pixels, double scale);

/// A video clip's box when it has no layout.
ClipLayout default_layout(PictureKind kind);

/// A layout with a box, in fractions of the canvas, and nothing else.
ClipLayout plain_layout(double x, double y, double w, double h);

/// Nothing for an opaque layer.
std::optional<Filter> opacity_filter(const ClipLayout& layout);

/// Nothing for an upright layer. The frame grows to hold the turned picture.
std::optional<Filter> rotation_filter(double radians);

/// What shows through a layer where it has no picture: black at the bottom, the layers below
/// elsewhere.
enum class Backdrop { opaque, transparent };

/// Where a lane lays its frames on the canvas, in whole pixels, when every clip of it lands in one
/// place: the frames are then only a little larger than the picture, which lies at `left`, `top`
/// of them.
struct Placement {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t left = 0;
  std::int32_t top = 0;

  bool operator==(const Placement&) const = default;
};

/// A clip's stretch of its layer: all frames of the export that fall in its window.
struct Slot {
  std::int64_t first_frame = 0;
  std::int64_t frames = 0;
  Backdrop backdrop = Backdrop::transparent;
  /// Otherwise each frame is of the canvas's size, with the picture in its place.
  std::optional<Placement> placed_by_lane;
};

/// An endless source of canvas-sized frames of the backdrop.
FilterChain backdrop_frames(const Canvas& canvas, Backdrop backdrop);

/// `frames` of the backdrop.
FilterChain backdrop_frames(const Canvas& canvas, Backdrop backdrop, std::int64_t frames);

/// The `overlay` options that centre a picture on `box` whatever size it ended with.
Filter overlay_on_box(const Box& box);

/// Joins `segments` streams of pictures, or of sound, one after the other.
Filter joined(std::size_t segments, bool video);

/// Deals a stream of pictures out to as many outputs as `counts` has, each taking as many frames.
Filter split_by_frames(const std::vector<std::int64_t>& counts);

/// Counts the frames afresh at the export's rate.
Filter frames_at_rate(double fps);

/// Lays a still's one frame on a frame of its own, centred on `box` whatever size it ended with,
/// and shows that for the whole slot; answers the label of the result, whose labels end in
/// `name`.
std::string place_held(const std::string& layer_label, const Box& box, const std::string& name,
                       const Slot& slot, const Canvas& canvas, GraphDraft& draft);

}  // namespace kivo
