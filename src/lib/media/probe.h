#pragma once

#include <string>
#include <string_view>

#include "lib/media/media_info.h"
#include "platform/result.h"

namespace kivo {

Result<MediaInfo> probe_media(std::string_view path);

/// The same in one run of ffprobe, without the decoding that finds a photo's orientation: the
/// size of a photo that is turned sideways is as stored.
Result<MediaInfo> probe_streams(std::string_view path);

/// Describes a file that a command has just made.
Result<MediaFileResult> probe_output(const std::string& path);

/// The orientation of a photo that `probe_streams` described, which FFmpeg applies when it opens
/// the file: its display matrix as ffprobe writes it, or nothing for an upright photo.
std::string photo_orientation(const MediaInfo& info);

Result<std::string> ffprobe_version();

}  // namespace kivo
