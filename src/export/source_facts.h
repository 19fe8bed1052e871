#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/graph/export_graph.h"

namespace kivo {

/// Probes a media file; fails with the probe's reason.
Result<SourceFacts> read_source_facts(const std::string& path);

/// A source as it was when the export looked at it.
struct SourceVersion {
  std::string path;
  /// Stands for its size and modification time; empty when they could not be read.
  std::string version;
};

std::vector<SourceVersion> note_source_versions(const std::vector<std::string>& paths);

/// The first source that is no longer as it was noted: ffmpeg does not notice a file cut short
/// while it reads it, and then ends that clip early without an error.
std::optional<std::string> first_changed_source(const std::vector<SourceVersion>& sources);

}  // namespace kivo
