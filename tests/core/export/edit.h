#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"
#include "export/graph/layer.h"

namespace kivo::test {

/// A project with the six usual tracks, filled clip by clip.
class Edit {
 public:
  Edit();

  /// Adds a clip of the file at `path`, which becomes an asset of that id.
  KivoClip& add(const std::string& kind, const std::string& path, std::uint64_t start_ms,
                std::uint64_t duration_ms, std::uint64_t in_ms = 0);
  /// Like `add`, for a file without sound.
  KivoClip& add_silent(const std::string& kind, const std::string& path, std::uint64_t start_ms,
                       std::uint64_t duration_ms, std::uint64_t in_ms = 0);
  KivoClip& add_text(std::string content, std::uint64_t start_ms, std::uint64_t duration_ms);
  KivoClip& add_cues(std::vector<SubtitleItem> cues, std::uint64_t start_ms,
                     std::uint64_t duration_ms);

  KivoTrack& track(const std::string& kind);

  KivoProject project;

 private:
  KivoClip& add_clip(const std::string& kind, const std::string& asset_id, std::uint64_t start_ms,
                     std::uint64_t duration_ms);
};

}  // namespace kivo::test
