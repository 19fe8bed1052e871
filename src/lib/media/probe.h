#pragma once

#include <string_view>

#include "lib/media/media_info.h"
#include "platform/result.h"

namespace kivo {

Result<MediaInfo> probe_media(std::string_view path);

/// Describes a file that a command has just made.
Result<MediaFileResult> probe_output(const std::string& path);

Result<std::string> ffprobe_version();

}  // namespace kivo
