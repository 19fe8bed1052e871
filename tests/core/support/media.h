#pragma once

#include <string>
#include <string_view>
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

/// A lavfi source whose frames show their numbers in binary, as eight black or white bars.
std::string numbered_frames(std::string_view rate, int count);

/// Silence, but for a tone from 0.5 s to 1 s.
std::string beep(double seconds);

/// The number that each frame shows, after the filters that `filters` names, if any.
std::vector<int> frame_numbers(const std::string& video, std::string_view filters = "");
/// The same on a player's clock, which starts with the first of the picture and the sound: where
/// the sound is not read, FFmpeg counts an MPEG stream's time from its picture.
std::vector<int> frame_numbers_beside_sound(const std::string& video, std::string_view filters);

}  // namespace kivo::test
