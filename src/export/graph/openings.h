#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "export/graph/clip_plan.h"

// Which clips share one opening of a file.
namespace kivo {

/// The assets that any clip refers to, each once, in the order of first use.
std::vector<const KivoAsset*> used_assets(const KivoProject& project);

/// Whether the file can be named in a list of files for FFmpeg as it is.
bool fits_a_file_list(const std::string& path);

/// A stretch of a file that an opening decodes from a seek of its own.
struct OpeningStretch {
  std::uint64_t seek_seconds = 0;
  /// Where it begins in the opening's time.
  std::uint64_t offset_seconds = 0;
  /// From the seek.
  double end_seconds = 0;
};

/// One opening of a file, read from front to back by the clips that it serves.
struct Opening {
  const KivoAsset* asset = nullptr;
  SourceFacts facts;
  bool sound_only = false;
  bool reads_picture = false;
  bool reads_sound = false;
  /// Stills read one after the other, one frame each.
  std::vector<std::string> stills;
  /// One after the other; the clips of each go on from one another in the file.
  std::vector<OpeningStretch> stretches{1};
  std::uint64_t timeline_end_ms = 0;
};

/// Clips of one file share an opening while each starts, in the timeline and in the file, at or a
/// little after where the one before it ended: then one decoder serves them all, and decodes few
/// frames that no clip shows. A clip further on in the file, or back, that starts in the timeline
/// after the clips of an opening have ended is read by that opening in a stretch of its own, from
/// just before its in point; only clips that show at once need openings of their own. FFmpeg
/// decodes a first frame of every input before it starts, and every input keeps its decoder
/// until the export ends, so an opening per clip would hold hundreds of frames and decoders.
class InputTable {
 public:
  InputTable(const KivoProject& project, const ExportConfig& config,
             const ExportEnvironment& environment);

  /// Nothing for a clip whose asset is not in the project.
  const KivoAsset* asset_of(const KivoClip& clip) const;
  const SourceFacts& facts_of(const KivoClip& clip) const;

  /// Reads the stills of a sequence in one opening: every opening keeps a still's decoded frame,
  /// at its full size, and its decoder until the export ends, which a slideshow cannot afford.
  void open_stills(const std::vector<PlannedClip*>& sequence);

  /// Cuts the clip's picture and, with `sounds`, its sound out of openings of its asset.
  void open(PlannedClip& planned, bool sounds);

  /// Once every clip is open: moves the cuts of inputs read in stretches past their lead-in.
  void lead_in(std::vector<PlannedClip>& clips) const;

  std::vector<ExportInput> inputs() const;

  /// Puts the clips' cuts on the clock that FFmpeg gives each opening, once all are open.
  void align_clocks(std::vector<PlannedClip>& clips) const;

 private:
  struct Asset {
    const KivoAsset* asset = nullptr;
    SourceFacts facts;
  };

  std::size_t opening_for(const Asset& asset, const PlannedClip& planned, bool sound_only);
  /// Of the opening's last stretch.
  SourceCut cut(std::size_t input, const KivoClip& clip);
  /// Ends with the picture of the clip's last frame. Frames that a stream of FFmpeg's is given
  /// after it has ended stay in memory until the export ends.
  SourceCut cut_picture(std::size_t input, const PlannedClip& planned);
  ExportConfig config_;
  double fps_;
  std::map<std::string, Asset> assets_;
  std::vector<Opening> openings_;
};

}  // namespace kivo
