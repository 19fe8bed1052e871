/*
 * Builds a project in memory for the export tests. Both file clips and built-in text or subtitle
 * clips end in `add_clip`, which appends to the track of their kind; only file clips also register
 * an asset. Each adder returns the stored clip, so a test can go on to set its speed or layout.
 */
#include "export/edit.h"

#include <algorithm>

namespace kivo::test {

Edit::Edit() {
  project.timeline.tracks.push_back({.id = "track-video", .kind = "video"});
  for (const std::string kind : {"pip", "text", "music", "voice", "subtitle"}) {
    project.timeline.tracks.push_back({.id = "track-" + kind + "-1", .kind = kind});
  }
}

KivoClip& Edit::add(const std::string& kind, const std::string& path, std::uint64_t start_ms,
                    std::uint64_t duration_ms, std::uint64_t in_ms) {
  // The path doubles as the asset's id, so clips of one file share a single asset.
  if (std::ranges::count(project.assets, path, &KivoAsset::id) == 0) {
    project.assets.push_back({.id = path, .path = path});
  }
  KivoClip& clip = add_clip(kind, path, start_ms, duration_ms);
  clip.in_ms = in_ms;
  return clip;
}

KivoClip& Edit::add_silent(const std::string& kind, const std::string& path, std::uint64_t start_ms,
                           std::uint64_t duration_ms, std::uint64_t in_ms) {
  KivoClip& clip = add(kind, path, start_ms, duration_ms, in_ms);
  // The flag sits on the asset, so clips of this path added earlier fall silent too. `add` has
  // made sure that the asset exists.
  std::ranges::find(project.assets, path, &KivoAsset::id)->has_audio = false;
  return clip;
}

KivoClip& Edit::add_text(std::string content, std::uint64_t start_ms, std::uint64_t duration_ms) {
  KivoClip& clip = add_clip("text", "builtin:text:static-subtitle", start_ms, duration_ms);
  clip.content = std::move(content);
  return clip;
}

KivoClip& Edit::add_cues(std::vector<SubtitleItem> cues, std::uint64_t start_ms,
                         std::uint64_t duration_ms) {
  KivoClip& clip = add_clip("subtitle", "builtin:subtitle:srt-group", start_ms, duration_ms);
  clip.subtitle_items = std::move(cues);
  return clip;
}

// Finds the first track by kind, not id; the kind must be present, since the result is
// dereferenced unchecked.
KivoTrack& Edit::track(const std::string& kind) {
  return *std::ranges::find(project.timeline.tracks, kind, &KivoTrack::kind);
}

KivoClip& Edit::add_clip(const std::string& kind, const std::string& asset_id,
                         std::uint64_t start_ms, std::uint64_t duration_ms) {
  std::vector<KivoClip>& clips = track(kind).clips;
  // The id counts the clips already there, so the first on "pip" is "pip0" and the next "pip1".
  // The returned reference may dangle once another clip joins the same track.
  return clips.emplace_back(KivoClip{.id = kind + std::to_string(clips.size()),
                                     .asset_id = asset_id,
                                     .start_ms = start_ms,
                                     .duration_ms = duration_ms});
}

}  // namespace kivo::test
