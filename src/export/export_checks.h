#pragma once

#include "document/document.h"
#include "export/export_config.h"
#include "platform/result.h"

namespace kivo {

/// Finds, before ffmpeg starts, what it would refuse or could not do: settings out of their
/// range, a colour that is no colour, a picture setting its filters cannot take, a picture too
/// large to make. Each answer names what to change, where ffmpeg's own would not.
Result<void> check_exportable(const KivoProject& project, const ExportConfig& config);

}  // namespace kivo
