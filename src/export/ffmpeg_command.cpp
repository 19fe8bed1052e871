#include "export/ffmpeg_command.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "utils/text.h"

namespace kivo {
namespace {

/// Every input keeps its decoder, and every decoder thread its frames, until the export ends. A few
/// threads decode faster than the encoder takes the frames; one for each core of the machine, as
/// FFmpeg would give, held a tenth more memory than the whole export otherwise needs. But an input
/// that decodes more of its file than the export lasts, as one that serves many clips far apart
/// does, would hold the whole export back: it gets a thread for each second of its file that it
/// decodes in a second of the export.
Args decoder_thread_args(const ExportInput& input, std::size_t input_count, double total_seconds) {
  double threads = input_count <= 4 ? 4 : input_count <= 16 ? 2 : 1;
  if (input.stills.empty() && total_seconds > 0) {
    constexpr double most_threads = 16;
    threads = std::clamp(std::ceil(static_cast<double>(input.read_seconds) / total_seconds),
                         threads, most_threads);
  }
  return {"-threads", fmt::format("{}", threads)};
}

/// Files read one after the other through FFmpeg's list of files, which the argument carries, each
/// with the lines that follow its own. Each is named as a local file: only those may be read.
Args file_list_args(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string list = "ffconcat version 1.0\n";
  for (const auto& [file, lines] : files) {
    const std::string path = std::filesystem::absolute(file).string();
    list += fmt::format("file 'file:{}'\n{}", replace_all(path, "'", "'\\''"), lines);
  }
  return {"-protocol_whitelist",    "data,file", "-f", "concat", "-safe", "0", "-i",
          "data:text/plain," + list};
}

/// Stills read one after the other, one frame each. Their sizes and pixels may differ from one
/// to the next, which the scaling that their chain begins with takes as they come: the graph is
/// not built again for them.
Args still_list_args(const std::vector<std::string>& stills) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& still : stills) files.emplace_back(still, "");
  Args args{"-reinit_filter", "0"};
  const Args list = file_list_args(files);
  args.insert(args.end(), list.begin(), list.end());
  return args;
}

/// A file read in stretches, each opened at its own seek; one from the file's start is not.
Args stretch_list_args(const ExportInput& input) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const InputStretch& stretch : input.stretches) {
    const std::string seek =
        stretch.from_seconds > 0 ? fmt::format("inpoint {}\n", stretch.from_seconds) : "";
    files.emplace_back(input.path, fmt::format("{}outpoint {}\nduration {}\n", seek,
                                               stretch.to_seconds, stretch.lasts_seconds));
  }
  return file_list_args(files);
}

}  // namespace

Args export_arguments(const ExportGraph& graph, const ExportConfig& config,
                      const std::filesystem::path& output, const std::filesystem::path& script) {
  Args args{"-y"};
  const auto add = [&](const Args& more) { args.insert(args.end(), more.begin(), more.end()); };

  for (const ExportInput& input : graph.inputs) {
    add(decoder_thread_args(input, graph.inputs.size(), graph.total_seconds));
    if (!input.stretches.empty()) {
      add(stretch_list_args(input));
      continue;
    }
    if (input.seek_seconds > 0) add({"-ss", std::to_string(input.seek_seconds)});
    if (input.read_seconds > 0) add({"-t", std::to_string(input.read_seconds)});
    add(input.stills.empty() ? ffmpeg_input_args(input.path) : still_list_args(input.stills));
  }
  add({"-filter_complex_script", script, "-map", "[v_out]"});
  if (graph.has_audio) add({"-map", "[a_out]"});
  add({"-c:v", "libx264", "-preset", "medium", "-crf", std::to_string(config.crf)});
  add({"-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "iec61966-2-1",
       "-color_range", "tv"});
  add({"-c:a", "aac", "-ar", "48000"});
  add(ffmpeg_output_args(output.native()));
  return args;
}

}  // namespace kivo
