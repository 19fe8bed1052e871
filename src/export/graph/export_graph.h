#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "export/export_config.h"
#include "export/graph/filter_graph.h"
#include "platform/fonts.h"
#include "platform/result.h"

namespace kivo {

/// What the graph must know of a media file beyond what the project stores.
struct SourceFacts {
  bool is_still = false;
  /// Players, and so the preview, take such a video for BT.709; FFmpeg would take it for BT.601.
  bool is_untagged_hd = false;
  /// 8-bit 4:2:0 in BT.709, or untagged HD, which the export writes as it is decoded.
  bool is_plain_bt709 = false;
  /// Whether FFmpeg can open the file in the middle without losing frames.
  bool seeks_exactly = true;
  /// Whether the sound is known to run to the end of the file.
  bool sound_lasts = true;
  /// Of the video; 0 when not known.
  double frame_rate = 0;
  /// As decoded; 0 when not known.
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  /// Of a still: FFmpeg's names for its coding and its pixels, and how FFmpeg turns it as it opens
  /// it (its display matrix, empty for an upright one). Upright stills of one coding can be read in
  /// one opening whatever their sizes and pixels; turned ones with stills turned alike, of their
  /// size and pixels.
  std::string codec;
  std::string pixel_format;
  std::string orientation;
  std::uint64_t duration_ms = 0;
  /// Channels of the first sound stream.
  std::uint32_t channels = 2;
  /// FFmpeg counts the time of an MPEG stream from the first frame of the streams that it reads
  /// of it, where players count from the first of all. An opening that reads only the picture, or
  /// only the sound, starts this much late on the players' clock.
  double picture_delay_seconds = 0;
  double sound_delay_seconds = 0;
  /// What the file holds now, whatever the project noted when it was imported; not known when it
  /// was not probed.
  std::optional<bool> has_sound;
  std::optional<bool> has_picture;
};

/// Everything the graph depends on outside the project and the settings.
struct ExportEnvironment {
  /// By asset path; a path that is not listed has the default facts.
  std::map<std::string, SourceFacts> sources;
  /// The file on this machine for a font path as projects store it.
  std::function<Result<std::string>(std::string)> locate_font = std::identity{};
  /// How the page sets the lines of a font file that `locate_font` gave.
  std::function<FontMetrics(const std::string&)> font_metrics = [](const std::string&) {
    return FontMetrics{
        .ascent = 1.16, .descent = 0.288, .cell_ascent = 1.16, .cell_descent = 0.288};
  };
  /// The face that subtitles are drawn in, and its metrics.
  FontFace subtitle_font{.family = "Arial"};
  FontMetrics subtitle_metrics{
      .ascent = 0.905, .descent = 0.212, .cell_ascent = 0.905, .cell_descent = 0.212};
  FontAdvances subtitle_advances;
  /// Where the caller will write `ExportGraph::subtitles`.
  std::string subtitle_path;
};

/// A stretch of a file that an input reads from a seek of its own, in whole seconds.
struct InputStretch {
  /// Where in the file it is opened, and where it ends.
  std::uint64_t from_seconds = 0;
  std::uint64_t to_seconds = 0;
  /// How long it lasts in the input's time: to where the next stretch begins there.
  std::uint64_t lasts_seconds = 0;

  bool operator==(const InputStretch&) const = default;
};

struct ExportInput {
  std::string path;
  /// Where the file is opened; the graph counts this input's time from there.
  std::uint64_t seek_seconds = 0;
  /// How much of it is read from there; 0 for all.
  std::uint64_t read_seconds = 0;
  /// For stills read one after the other as one input, one frame each: their paths, the first of
  /// which is `path`.
  std::vector<std::string> stills;
  /// For a file read in stretches one after the other, each from near the in point of the clips
  /// that it serves: the stretches, and the input's time counts from the first. `read_seconds`
  /// then sums what they read.
  std::vector<InputStretch> stretches;

  bool operator==(const ExportInput&) const = default;
};

struct ExportGraph {
  /// In the order of the graph's input numbers.
  std::vector<ExportInput> inputs;
  /// Ends in [v_out] and, with `has_audio`, in [a_out].
  std::vector<FilterNode> nodes;
  /// The nodes as FFmpeg reads them.
  std::string graph;
  double total_seconds = 0;
  bool has_audio = false;
  /// The subtitle script that the graph burns in, if it has cues.
  std::optional<std::string> subtitles;
  /// Diagnostics: the adjustments made to each clip.
  std::vector<std::string> log;
};

/// Turns a project into one FFmpeg filter graph. Pure: it neither reads nor writes anything.
Result<ExportGraph> build_export_filter_graph(const KivoProject& project,
                                              const ExportConfig& config,
                                              const ExportEnvironment& environment);

}  // namespace kivo
