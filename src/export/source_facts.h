#pragma once

#include <string>

#include "export/graph/export_graph.h"

namespace kivo {

/// Probes a media file. One that cannot be probed gets the default facts: ffmpeg will then fail on
/// it, and say why in the log.
SourceFacts read_source_facts(const std::string& path);

}  // namespace kivo
