#pragma once

#include <filesystem>

#include "export/graph/export_graph.h"
#include "export/source_facts.h"

namespace kivo {

struct PreparedExport {
  ExportGraph graph;
  /// The file that holds the graph's text.
  std::filesystem::path script;
  /// As they were before they were probed.
  std::vector<SourceVersion> sources;
};

/// Checks the request, looks at the sources, builds the graph and writes the temporary files that
/// ffmpeg will read.
Result<PreparedExport> prepare_export(const KivoProject& project, const ExportConfig& config);

}  // namespace kivo
