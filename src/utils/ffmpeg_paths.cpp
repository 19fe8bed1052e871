#include "utils/ffmpeg_paths.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "utils/text.h"

namespace kivo {
namespace {

/// The picture formats in whose names FFmpeg expands "%". GIF has a reader of its own.
constexpr auto sequence_extensions = std::to_array<std::string_view>({
    ".bmp", ".dds", ".dpx", ".exr", ".j2c", ".j2k",  ".jls",  ".jp2", ".jpeg", ".jpg", ".jps",
    ".jxl", ".mpo", ".pam", ".pbm", ".pcx", ".pfm",  ".pgm",  ".png", ".pnm",  ".ppm", ".qoi",
    ".ras", ".sgi", ".svg", ".tga", ".tif", ".tiff", ".webp", ".xbm", ".xpm",  ".xwd",
});

bool could_be_sequence(std::string_view path) {
  if (path.find('%') == std::string_view::npos) return false;
  const std::string extension = to_ascii_lower(std::filesystem::path(path).extension().string());
  return std::ranges::count(sequence_extensions, extension) > 0;
}

/// Neither an option nor a protocol can begin with "/" or "./".
std::string local_path(std::string_view path) {
  return (path.starts_with('/') ? "" : "./") + std::string(path);
}

Args input_format_args(std::string_view path) {
  // Unlike "image2" with its patterns turned off, this still tells the format by the content.
  return could_be_sequence(path) ? Args{"-f", "image2pipe"} : Args{};
}

}  // namespace

Args join_args(std::initializer_list<Args> groups) {
  Args joined;
  for (const Args& group : groups) joined.insert(joined.end(), group.begin(), group.end());
  return joined;
}

Args ffmpeg_input_args(std::string_view path) {
  return join_args({input_format_args(path), {"-i", local_path(path)}});
}

Args ffprobe_input_args(std::string_view path) {
  return join_args({input_format_args(path), {local_path(path)}});
}

Args ffmpeg_output_args(std::string_view path) {
  if (could_be_sequence(path)) return {"-update", "1", local_path(path)};
  return {local_path(path)};
}

}  // namespace kivo
