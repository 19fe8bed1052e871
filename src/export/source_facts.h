#pragma once

#include <string>

#include "export/graph/export_graph.h"

namespace kivo {

/// Probes a media file; fails with the probe's reason.
Result<SourceFacts> read_source_facts(const std::string& path);

}  // namespace kivo
