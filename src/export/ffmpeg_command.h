#pragma once

#include <filesystem>
#include <string>

#include "export/graph/export_graph.h"
#include "platform/process.h"
#include "utils/ffmpeg_paths.h"

namespace kivo {

/// The arguments that render `graph`, whose text is in the file `script`.
Args export_arguments(const ExportGraph& graph, const ExportConfig& config,
                      const std::filesystem::path& script);

/// The command on one line for the log, every word quoted.
std::string quoted_command(const ProcessCommand& command);

}  // namespace kivo
