#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Project files come from other people, so a path must be nothing but a local file to FFmpeg's
// tools: never an option ("-version"), a protocol ("concat:", "http:") or a picture sequence
// ("%d"). Every path on their command lines goes through one of these functions.

namespace kivo {

using Args = std::vector<std::string>;

Args join_args(std::initializer_list<Args> groups);

/// Names an input of ffmpeg: for an ordinary absolute path, "-i" and the path unchanged.
Args ffmpeg_input_args(std::string_view path);

/// Names the input of ffprobe: for an ordinary absolute path, the path unchanged.
Args ffprobe_input_args(std::string_view path);

/// Names an output of ffmpeg: for an ordinary absolute path, the path unchanged.
Args ffmpeg_output_args(std::string_view path);

}  // namespace kivo
