#include "lib/media/preview_copy.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>

#include "lib/media/probe.h"
#include "lib/media/source_version.h"
#include "lib/media/tool_files.h"
#include "utils/folders.h"
#include "utils/log.h"
#include "utils/text.h"
#include "utils/tool_lookup.h"
#include "utils/tool_output.h"
#include "utils/tool_run.h"

namespace kivo {
namespace {

/// More lines would only make the copy larger: the preview is never shown bigger than that.
constexpr std::uint32_t max_lines = 1080;

enum class CopyKind { picture, video, sound };

struct CopyPlan {
  CopyKind kind;
  Args output_args;
  const char* extension;
};

/// Scaled rather than cropped to an even size: the preview stretches the copy over the source's
/// box, so the picture keeps its place there.
/// The colours are turned into the export's own, read from the source as the export reads them.
std::string picture_filter(const MediaStreamInfo& video) {
  const std::string size = video.height.value_or(0) > max_lines
                               ? fmt::format("-2:{}", max_lines)
                               : std::string("trunc(iw/2)*2:trunc(ih/2)*2");
  return fmt::format(
      "scale={}:in_color_matrix={}:out_color_matrix=bt709:out_range=tv:flags=lanczos,format="
      "yuv420p",
      size, video.is_untagged_hd ? "bt709" : "auto");
}

Result<CopyPlan> plan_copy(const MediaInfo& info) {
  if (info.is_image && info.video) {
    const std::string fit = info.video->height.value_or(0) > max_lines
                                ? fmt::format("scale=-1:{}", max_lines)
                                : std::string("null");
    return CopyPlan{CopyKind::picture,
                    {"-map", "0:v:0", "-frames:v", "1", "-vf", fit, "-c:v", "png", "-f", "image2",
                     "-update", "1"},
                    ".png"};
  }
  // Audio AAC at this rate is transparent; the export reads the source anyway.
  const Args sound = {"-c:a", "aac", "-b:a", "192k"};
  if (info.video) {
    return CopyPlan{
        CopyKind::video,
        join_args(
            {{"-map", "0:v:0", "-map", "0:a:0?", "-sn", "-dn", "-map_chapters", "-1", "-vf",
              picture_filter(*info.video), "-colorspace", "bt709", "-color_primaries", "bt709",
              "-color_trc", "bt709", "-color_range", "tv",
              // Every frame keeps its time, so that the copy shows what the export takes: in the
              // source's own time unit rather than one frame of its rate, which would move a
              // picture that starts between two such frames, as a camera's often does, onto one.
              // The delay before the first picture is written in the same fine unit.
              "-fps_mode", "passthrough", "-enc_time_base:v", "-1", "-movie_timescale", "90000",
              "-c:v", "libx264", "-preset", "veryfast", "-crf", "18",
              // With pictures coded out of order in so fine a time unit, the web view takes three
              // times as long to draw the picture that a seek finds.
              "-bf", "0",
              // The web view seeks from the key frame before, so seeks stay quick.
              "-force_key_frames", "expr:gte(t,n_forced*0.5)"},
             sound,
             {"-movflags", "+faststart", "-f", "mp4"}}),
        // Marked apart from the copies of earlier versions of the program, whose pictures could
        // stand up to a frame early; those are replaced when the file is next shown.
        ".2.mp4"};
  }
  if (info.audio) {
    return CopyPlan{
        CopyKind::sound,
        join_args({{"-map", "0:a:0", "-vn"}, sound, {"-movflags", "+faststart", "-f", "mp4"}}),
        ".m4a"};
  }
  return fail("The medium has neither picture nor sound");
}

struct Conversion {
  ExitStatus status;
  /// ffmpeg's own lines, without those of its progress report.
  std::string errors;
};

/// Runs ffmpeg with "-progress pipe:2" and reports each step of at least one percent.
Result<Conversion> convert(const ProcessCommand& command, double total_seconds,
                           const std::function<void(double)>& report) {
  Conversion conversion;
  ToolProgressReader progress;
  double reported = 0;
  const auto ran = run_tool_by_lines(command, [&](std::string_view line) {
    if (!is_progress_report_line(line)) {
      if (!line.empty()) conversion.errors += fmt::format("{}\n", line);
      return;
    }
    const auto reached = progress.read(line);
    if (!reached || total_seconds <= 0) return;
    const double share = std::clamp(reached->seconds / total_seconds, 0.0, 1.0);
    if (share >= reported + 0.01) report(reported = share);
  });
  if (!ran) return fail(ran.error());
  conversion.status = ran->status;
  conversion.errors = to_valid_utf8(conversion.errors);
  return conversion;
}

Result<std::string> make_copy(std::string_view input_path, const fs::path& output,
                              const CopyPlan& plan, double total_seconds,
                              const std::function<void(double)>& report) {
  static std::atomic<unsigned> made{0};
  const fs::path part = fmt::format("{}.{}-{}.part", output.string(), current_process_id(), ++made);
  auto command = resolve_tool("ffmpeg");
  if (!command) return fail(command.error());
  command->args = join_args({{"-y", "-v", "error", "-nostats", "-progress", "pipe:2"},
                             ffmpeg_input_args(input_path),
                             plan.output_args,
                             ffmpeg_output_args(part.string())});
  command->keeps_freed_memory = true;
  log_line("[FFmpeg Preview] 执行命令: {}", quoted_command(*command));

  const auto conversion = convert(*command, total_seconds, report);
  if (!conversion) {
    std::ignore = remove_file(part);
    return fail(conversion.error());
  }
  log_line("[FFmpeg Preview] 执行状态: {}", conversion->status.describe());
  if (!conversion->status.success() || !path_exists(part)) {
    std::ignore = remove_file(part);
    log_line("[FFmpeg Preview] 错误: {}", conversion->errors);
    const auto lines = split_lines(conversion->errors);
    const std::string reason = lines.empty() ? "" : lines.back();
    return fail("ffmpeg failed to make a preview copy: {}",
                reason.empty() ? wordless_failure(*command, conversion->status) : reason);
  }
  std::error_code error;
  fs::rename(part, output, error);
  if (error) {
    std::ignore = remove_file(part);
    return fail("Failed to save the preview copy: {}", error.message());
  }
  return output.string();
}

Result<std::string> preview_copy_of(std::string_view input_path,
                                    const std::function<void(double)>& report) {
  const auto name = versioned_name(fs::path(input_path));
  if (!name) return fail(name.error());
  const auto folder = data_subfolder("previews");
  if (!folder) return fail(folder.error());
  const auto info = probe_media(input_path);
  if (!info) return fail(info.error());
  const auto plan = plan_copy(*info);
  if (!plan) return fail(plan.error());

  const fs::path output = *folder / name->file_name(plan->extension);
  if (!path_exists(output)) {
    const double seconds = static_cast<double>(info->duration_ms.value_or(0)) / 1000;
    const auto made = make_copy(input_path, output, *plan, seconds, report);
    if (!made) return made;
  }
  remove_other_versions(*folder, *name, output);
  return output.string();
}

}  // namespace

std::string even_size_filter() {
  return "crop=trunc(iw/2)*2:trunc(ih/2)*2:0:0";
}

Result<std::string> ffmpeg_make_preview_copy(std::string_view input_path, AppHandle& app) {
  log_line("[FFmpeg Preview] 开始制作预览副本: {}", input_path);
  if (!path_exists(input_path)) return fail("Input file does not exist");
  if (const auto checked = check_tool_input(input_path, "Input file"); !checked) {
    return fail(checked.error());
  }

  const std::string source(input_path);
  app.emit("preview-copy-started", PreviewCopyEvent{.input_path = source});
  auto copy = preview_copy_of(input_path, [&](double share) {
    app.emit("preview-copy-progress", PreviewCopyEvent{.input_path = source, .percent = share});
  });
  if (copy) {
    log_line("[FFmpeg Preview] 预览副本: {}", *copy);
    app.emit("preview-copy-completed",
             PreviewCopyEvent{.input_path = source, .percent = 1, .path = *copy});
  } else {
    log_line("[FFmpeg Preview] 错误: {}", copy.error());
    app.emit("preview-copy-error", PreviewCopyEvent{.input_path = source, .error = copy.error()});
  }
  return copy;
}

}  // namespace kivo
