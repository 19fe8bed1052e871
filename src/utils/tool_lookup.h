#pragma once

#include <string_view>

#include "platform/process.h"

namespace kivo {

/// A command without arguments for "ffmpeg" or "ffprobe", from the nearest "tools" folder.
Result<ProcessCommand> resolve_tool(std::string_view name);

}  // namespace kivo
