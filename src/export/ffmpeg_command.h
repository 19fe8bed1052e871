#pragma once

#include <filesystem>

#include "export/graph/export_graph.h"
#include "utils/ffmpeg_paths.h"

namespace kivo {

/// The arguments that render `graph`, whose text is in the file `script`, into `output`.
Args export_arguments(const ExportGraph& graph, const ExportConfig& config,
                      const std::filesystem::path& output, const std::filesystem::path& script);

}  // namespace kivo
