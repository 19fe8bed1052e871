/*
 * Checks the input, makes the output folder, has ffmpeg decode the first sound stream to 16-bit
 * PCM and then probes what was written, so the result describes the new file and not the source.
 * Each step runs only if the one before it succeeded, and the first failure is returned as the
 * error.
 */
#include "lib/media/audio.h"

#include "lib/media/probe.h"
#include "lib/media/tool_files.h"
#include "platform/files.h"
#include "utils/tool_output.h"
#include "utils/tool_run.h"

namespace kivo {

Result<MediaFileResult> ffmpeg_extract_audio(std::string_view input_path,
                                             std::string_view output_dir) {
  if (!path_exists(input_path)) return fail("Input video file does not exist");
  if (const auto checked = check_tool_input(input_path, "Input video file"); !checked) {
    return fail(checked.error());
  }
  if (const auto created = create_folders(output_dir); !created) {
    return fail("Failed to create output dir: {}", created.error());
  }
  const std::string output_path =
      fs::path(output_dir) / output_name(input_path, "detached_audio", "_detached_", ".wav");

  // The stream map has no question mark, so ffmpeg fails on an input without sound.
  const auto output = run_tool("ffmpeg",
                               join_args({{"-y"},
                                          ffmpeg_input_args(input_path),
                                          {"-map", "0:a:0", "-vn", "-c:a", "pcm_s16le"},
                                          ffmpeg_output_args(output_path)}),
                               ToolJob::transcode);
  if (!output) return fail(output.error());
  if (!output->status.success()) {
    return fail("ffmpeg failed to extract audio. stderr: {}", failure_reason(output->err));
  }
  return probe_output(output_path);
}

}  // namespace kivo
