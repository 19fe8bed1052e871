#pragma once

#include <optional>
#include <vector>

#include "export/graph/layer.h"

namespace kivo {

/// A video or still clip and its stretch of the layer.
struct SlottedClip {
  const PlannedClip* planned = nullptr;
  Slot slot;
};

/// Clips that share one chain, in time order.
using Run = std::vector<SlottedClip>;

/// What a clip's frames go through once they are on the export's clock: its size, adjustments,
/// opacity, rotation and place. Clips of one file with the same treatment can share one chain, and
/// so can those treated alike but for picture settings that can be turned on for some frames, or
/// but for where they lie and how they are turned.
struct VideoTreatment {
  std::vector<FilterNode> nodes;
  /// The same without the picture settings.
  std::vector<FilterNode> unadjusted;
  bool adjusts_per_frame = false;
  /// Then the nodes are those of the clip in one place and at one angle: a run places and
  /// turns each of its clips for its own frames.
  bool placed_apart = false;
  std::vector<std::string> log;
};

VideoTreatment treatment_of(const PlannedClip& planned, const Canvas& canvas, Backdrop backdrop);

/// Whether `next` can follow `last` in one chain: they read one file, go on without a gap and
/// are treated alike. Stills are drawn once each instead.
bool shares_treatment(const SlottedClip& last, const VideoTreatment& last_treatment,
                      const SlottedClip& next, const VideoTreatment& next_treatment);

/// Where the clip's picture lands on the canvas, when it lands wholly on it in a place and at a
/// size known before its frames come.
std::optional<Placement> landing(const PlannedClip& planned, const Canvas& canvas);

/// Shows stills that one opening reads one after the other, each for its slot; answers the label of
/// their frames, exactly as many as their slots have.
std::string build_still_sequence(const std::vector<SlottedClip>& sequence, const Canvas& canvas,
                                 GraphDraft& draft);

/// Cuts each clip of a run out of its input and puts it on the export's clock, then sizes,
/// adjusts and places them all in one chain; answers the label of the run's frames, exactly as
/// many as its clips' slots have.
std::string build_video_run(const std::vector<SlottedClip>& run, const Canvas& canvas,
                            GraphDraft& draft);

}  // namespace kivo
