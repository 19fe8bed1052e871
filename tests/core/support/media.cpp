#include "support/media.h"

#include "support/results.h"
#include "utils/tools.h"

namespace kivo::test {

std::string ffmpeg(const std::vector<std::string>& args) {
  ProcessCommand command = must(resolve_tool("ffmpeg"));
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

}  // namespace kivo::test
