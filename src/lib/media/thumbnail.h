#pragma once

#include <string_view>

#include "platform/result.h"

namespace kivo {

/// The path of a new PNG in the temporary folder: a picture scaled down, or a video's frame at one
/// second.
Result<std::string> ffmpeg_extract_thumbnail(std::string_view input_path);

}  // namespace kivo
