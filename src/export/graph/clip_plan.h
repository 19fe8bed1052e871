#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/graph/export_graph.h"
#include "export/graph/filter_graph.h"
#include "export/graph/frame_grid.h"
#include "export/graph/track_roles.h"

// The walk over the timeline: which clips are seen or heard, and which input each one reads.
namespace kivo {

/// The stretch of an input that a clip plays.
struct SourceCut {
  std::size_t input = 0;
  /// The pad that the clip reads: the input's stream itself, or its own copy of it.
  std::string pad;
  double start_seconds = 0;
  double end_seconds = 0;
  double speed = 1;
  SourceFacts facts;
  /// Whether the pad holds exactly the clip's frames of the export, on its clock.
  bool clocked = false;
  /// Of a still read with others in one opening: its place among them.
  std::optional<std::size_t> still_index;
};

struct PlannedClip {
  const KivoClip* clip = nullptr;
  /// Ends every label of this clip: its track and its position there.
  std::string name;
  /// Of the clip's track, unique among the tracks.
  std::string track_label;
  /// The track's position in the timeline.
  std::size_t track = 0;
  PictureKind picture = PictureKind::none;
  /// The clip's window on the timeline.
  std::uint64_t start_ms = 0;
  std::uint64_t end_ms = 0;
  double start_seconds = 0;
  double end_seconds = 0;
  /// Of a video or a still.
  SourceCut source;
  /// Nothing for a silent clip.
  std::optional<SourceCut> sound;
  /// Whether each decoded frame of the picture is one frame of the export.
  bool frame_for_frame = false;
};

struct ClipPlan {
  std::vector<ExportInput> inputs;
  /// Bottom layer first. They point into the project.
  std::vector<PlannedClip> clips;
  /// The nodes that give each clip its copy of a shared stream.
  std::vector<FilterNode> copies;
};

Result<ClipPlan> plan_clips(const KivoProject& project, const ExportConfig& config,
                            const ExportEnvironment& environment);

}  // namespace kivo
