#include "export/graph/video_layer.h"

#include <cmath>

#include "export/graph/filter_text.h"
#include "export/graph/picture_adjustments.h"

namespace kivo {
namespace {

ClipLayout default_layout(PictureKind kind) {
  return kind == PictureKind::picture_in_picture ? plain_layout(0.25, 0.25, 0.5, 0.5)
                                                 : plain_layout(0, 0, 1, 1);
}

std::int32_t even_size(double pixels) {
  return truncate_to_int(2 * std::round(pixels * 0.5));
}

/// The picture's size along one side of its box. To FFmpeg a size of 0 means the source's own.
std::int32_t drawn_size(double box_pixels, double scale) {
  const std::int32_t size = even_size(box_pixels * std::abs(scale));
  return size == 0 ? 2 : size;
}

void add_picture_filters(const PlannedClip& planned, const ClipLayout& layout, const Box& box,
                         ClipFilters& filters) {
  const KivoClip& clip = *planned.clip;
  const double scale_x = layout.scale_x.value_or(1.0);
  const double scale_y = layout.scale_y.value_or(1.0);
  filters.add("scale={}:{}{}:flags=lanczos{}", drawn_size(box.width, scale_x),
              drawn_size(box.height, scale_y),
              clip.layout ? "" : ":force_original_aspect_ratio=decrease",
              planned.source.facts.is_untagged_hd ? ":in_color_matrix=bt709" : "");
  filters.add("format=rgba");
  if (clip.video_adjustments) add_picture_adjustments(*clip.video_adjustments, filters);

  // Before the rotation: a clip is mirrored in its own frame.
  if (scale_x < 0) filters.add("hflip");
  if (scale_y < 0) filters.add("vflip");

  if (const auto opacity = opacity_filter(layout)) {
    filters.add("{}", *opacity);
    filters.log("Adding opacity filter: {}", *opacity);
  } else {
    filters.log("Skipping opacity filter (fully opaque)");
  }
  if (const auto rotation = rotation_filter(layout.rotation.value_or(0))) {
    filters.add("{}", *rotation);
  }
  filters.add("{}", to_output_colours);
}

}  // namespace

std::string build_video_segment(const PlannedClip& planned, const Canvas& canvas, const Slot& slot,
                                GraphDraft& draft) {
  const KivoClip& clip = *planned.clip;
  const SourceCut& cut = planned.source;
  draft.add("[{}]trim=start={:.6f}:end={:.6f},setpts=(PTS-STARTPTS)/{:.6f}{:+.6f}/TB[v_tmp_{}]",
            cut.pad, cut.start_seconds, cut.end_seconds, cut.speed,
            planned.as_decoded ? 0 : slot.lead_seconds(planned, canvas.fps), planned.name);

  const ClipLayout layout = clip.layout.value_or(default_layout(planned.picture));
  if (planned.as_decoded) {
    ClipFilters filters(clip.id, draft);
    filters.log("Skipping opacity filter (fully opaque)");
    const int width = round_to_int(canvas.width);
    const int height = round_to_int(canvas.height);
    const bool fits = !clip.layout;
    draft.add("[v_tmp_{0}]scale={1}:{2}{3}:flags=lanczos{4}{5}[v_seg_{0}]", planned.name, width,
              height, fits ? ":force_original_aspect_ratio=decrease" : "",
              fits ? fmt::format(",pad={}:{}:(ow-iw)/2:(oh-ih)/2", width, height) : "",
              slot.backdrop == Backdrop::opaque ? "" : ",format=yuva420p");
    return "v_seg_" + planned.name;
  }

  Box box = canvas.box_of(layout);
  ClipFilters filters(clip.id, draft);
  add_picture_filters(planned, layout, box, filters);
  draft.add("[v_tmp_{0}]{1}[v_proc_{0}]", planned.name, filters.chain());

  box.width = even_size(box.width);
  box.height = even_size(box.height);
  return place_layer("v_proc_" + planned.name, box, planned, slot, canvas, draft);
}

}  // namespace kivo
