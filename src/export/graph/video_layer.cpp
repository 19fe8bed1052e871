#include "export/graph/video_layer.h"

#include <cmath>

#include "export/graph/filter_text.h"
#include "export/graph/picture_adjustments.h"

namespace kivo {
namespace {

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

bool is_plain(const PlannedClip& planned, const ClipLayout& layout) {
  const KivoClip& clip = *planned.clip;
  const bool fills = layout.x == 0 && layout.y == 0 && layout.w == 1 && layout.h == 1 &&
                     layout.scale_x.value_or(1) == 1 && layout.scale_y.value_or(1) == 1;
  if (!planned.source.facts.is_plain_hd || !fills) return false;
  if (!clip.video_adjustments) return true;
  GraphDraft scratch;
  ClipFilters adjustments(clip.id, scratch);
  add_picture_adjustments(*clip.video_adjustments, adjustments);
  return adjustments.chain().empty();
}

/// Each decoded frame is one frame of the slot, so no filter holds or repeats one: the picture is
/// placed by padding it to the canvas. A plain one skips the trip through RGB.
void add_frame_for_frame(const PlannedClip& planned, const ClipLayout& layout, const Canvas& canvas,
                         const Slot& slot, GraphDraft& draft) {
  const KivoClip& clip = *planned.clip;
  const bool opaque = slot.backdrop == Backdrop::opaque;
  Box box = canvas.box_of(layout);
  ClipFilters filters(clip.id, draft);
  const bool plain = is_plain(planned, layout);
  if (plain) {
    filters.log("Skipping opacity filter (fully opaque)");
    filters.add("scale={}:{}{}:flags=lanczos", even_size(box.width), even_size(box.height),
                clip.layout ? "" : ":force_original_aspect_ratio=decrease");
    if (!opaque) filters.add("format=yuva420p");
  } else {
    add_picture_filters(planned, layout, box, filters);
  }
  box.width = even_size(box.width);
  box.height = even_size(box.height);
  filters.add("pad={}:{}:{:.3f}-(iw-{:.3f})/2:{:.3f}-(ih-{:.3f})/2:color=black@0.0",
              round_to_int(canvas.width), round_to_int(canvas.height), box.x, box.width, box.y,
              box.height);
  if (opaque) filters.add("format=yuv420p");
  // Joined clips must agree on it, and a scale to another shape changes it; laid over a canvas,
  // a picture's own was dropped anyway. Where nothing was scaled, the filter is left out: in
  // every clip it would cost FFmpeg memory for every clip.
  const SourceFacts& facts = planned.source.facts;
  const bool unscaled = plain && facts.width == static_cast<std::uint32_t>(canvas.width) &&
                        facts.height == static_cast<std::uint32_t>(canvas.height);
  if (!unscaled) filters.add("setsar=1");
  draft.add("[v_tmp_{0}]{1}[v_seg_{0}]", planned.name, filters.chain());
}

}  // namespace

std::string build_video_segment(const PlannedClip& planned, const Canvas& canvas, const Slot& slot,
                                GraphDraft& draft) {
  const KivoClip& clip = *planned.clip;
  const SourceCut& cut = planned.source;
  draft.add("[{}]trim=start={:.6f}:end={:.6f},setpts=(PTS-STARTPTS)/{:.6f}{:+.6f}/TB[v_tmp_{}]",
            cut.pad, cut.start_seconds, cut.end_seconds, cut.speed,
            planned.frame_for_frame ? 0 : slot.lead_seconds(planned, canvas.fps), planned.name);

  const ClipLayout layout = clip.layout.value_or(default_layout(planned.picture));
  if (planned.frame_for_frame) {
    add_frame_for_frame(planned, layout, canvas, slot, draft);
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
