/*
 * Makes small test media by running ffmpeg on generated sources, and reads back which frames a
 * video holds. numbered_frames draws each frame's number as bars; frame_numbers shrinks every
 * frame to eight grey pixels, and numbers_of_bars turns those into integers again. Tests can thus
 * tell exactly which frames were kept, and in what order.
 */
#include "support/media.h"

#include <fmt/format.h>

#include "support/results.h"
#include "utils/tool_lookup.h"

namespace kivo::test {

std::string ffmpeg(const std::vector<std::string>& args) {
  ProcessCommand command = must(resolve_tool("ffmpeg"));
  // "-y" overwrites an existing file without asking, and "error" keeps the error output short
  // enough to serve as the exception's text.
  command.args = {"-v", "error", "-y"};
  command.args.insert(command.args.end(), args.begin(), args.end());
  ProcessOutput output = must(run_process(command));
  if (!output.status.success()) throw std::runtime_error(output.err);
  return std::move(output.out);
}

std::string make_media(const std::string& path, const MediaRecipe& recipe) {
  std::vector<std::string> args;
  for (const std::string& source : {recipe.video, recipe.audio}) {
    if (!source.empty()) args.insert(args.end(), {"-f", "lavfi", "-i", source});
  }
  if (!recipe.video.empty())
    args.insert(args.end(), {"-pix_fmt", "yuv420p", "-preset", "ultrafast"});
  // Given after the inputs, "-t" limits the output, so sources that never end are cut here.
  args.insert(args.end(), {"-t", std::to_string(recipe.seconds)});
  args.insert(args.end(), recipe.output_args.begin(), recipe.output_args.end());
  args.push_back(path);
  ffmpeg(args);
  return path;
}

std::string make_image(const std::string& path, const std::string& source) {
  ffmpeg({"-f", "lavfi", "-i", source, "-frames:v", "1", "-update", "1", path});
  return path;
}

std::string numbered_frames(std::string_view rate, int count) {
  // Each bar is 8 pixels wide and shows one bit, the lowest at the left: frame 5 has bars 0 and 2
  // white. Numbers start again from 0 at frame 256.
  return fmt::format(
      "color=s=64x48:r={},trim=end_frame={},format=gray,"
      "geq=lum='255*mod(floor(N/pow(2,floor(X/8))),2)'",
      rate, count);
}

std::string beep(double seconds) {
  return fmt::format("aevalsrc='0.5*sin(2000*t)*between(t,0.5,1)':s=16000:d={}", seconds);
}

namespace {

std::vector<int> numbers_of_bars(const std::string& bars) {
  std::vector<int> numbers(bars.size() / 8);
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    // Eight bytes make a frame. The threshold absorbs compression noise: 250, 3, 248 and then dark
    // bytes give 1 + 4 = 5.
    if (static_cast<unsigned char>(bars[bar]) > 127) numbers[bar / 8] |= 1 << bar % 8;
  }
  return numbers;
}

}  // namespace

std::vector<int> frame_numbers(const std::string& video, std::string_view filters) {
  // "passthrough" neither repeats nor drops frames to even out the rate. `filters` is joined
  // directly to "scale", so when not empty it must end in a comma.
  return numbers_of_bars(
      ffmpeg({"-i", video, "-vsync", "passthrough", "-vf", fmt::format("{}scale=8:1:area", filters),
              "-pix_fmt", "gray", "-f", "rawvideo", "-"}));
}

std::vector<int> frame_numbers_beside_sound(const std::string& video, std::string_view filters) {
  // Sending the sound to a null sink makes ffmpeg read it, so the video must have a sound stream.
  const std::string graph = fmt::format("[0:a]anullsink;[0:v]{}scale=8:1:area", filters);
  return numbers_of_bars(ffmpeg({"-i", video, "-vsync", "passthrough", "-filter_complex", graph,
                                 "-pix_fmt", "gray", "-f", "rawvideo", "-"}));
}

}  // namespace kivo::test
