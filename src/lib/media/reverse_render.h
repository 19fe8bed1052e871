#pragma once

#include <string_view>

#include "platform/process.h"

namespace kivo {

/// Writes the input backwards as an MP4 file. FFmpeg's reversing filters hold everything they
/// decode, so a video that would take more than `max_decoded_bytes` is reversed in pieces.
/// Answers the last run of ffmpeg, which is the one that failed if any did.
Result<ProcessOutput> render_reversed(std::string_view input_path, std::string_view output_path,
                                      double max_decoded_bytes);

}  // namespace kivo
