#pragma once

#include <string_view>

#include "lib/media/media_info.h"
#include "platform/result.h"

namespace kivo {

/// Writes the input's first audio stream to a new WAV file in `output_dir`.
Result<MediaFileResult> ffmpeg_extract_audio(std::string_view input_path,
                                             std::string_view output_dir);

}  // namespace kivo
