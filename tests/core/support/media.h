#pragma once

#include <string>
#include <vector>

namespace kivo::test {

/// Runs ffmpeg quietly and gives its standard output; throws with its error output.
std::string ffmpeg(const std::vector<std::string>& args);

/// Each source is a lavfi graph, such as "color=red:s=64x48:r=10" or "sine=440"; leave one empty
/// for a file without picture or without sound.
struct MediaRecipe {
  std::string video;
  std::string audio;
  double seconds = 1;
  std::vector<std::string> output_args;
};

/// Makes a file in the format that its extension names, and gives its path back.
std::string make_media(const std::string& path, const MediaRecipe& recipe);
std::string make_image(const std::string& path, const std::string& source = "color=red:s=64x48");

}  // namespace kivo::test
