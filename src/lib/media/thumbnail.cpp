#include "lib/media/thumbnail.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <regex>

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

constexpr std::string_view folder_name = "thumbnails";

/// The widest place that shows a thumbnail is a card of the assets panel, 130 pixels and 2 % more
/// under the pointer; twice as many pixels keep it sharp on a screen of high density.
constexpr int max_width = 2 * 133;

/// What nothing has asked for in that long belongs to a source that is gone or no longer edited.
constexpr auto unused_for = std::chrono::days(30);

bool has_picture_extension(const fs::path& path) {
  constexpr std::array extensions{".png", ".jpg",  ".jpeg", ".bmp",
                                  ".gif", ".webp", ".tif",  ".tiff"};
  return std::ranges::count(extensions, to_ascii_lower(path.extension().string())) > 0;
}

Args thumbnail_args(std::string_view input_path, std::string_view output_path) {
  // Never wider than it is shown, and 8 bits a channel whatever the source's depth; a picture keeps
  // its transparency.
  const std::string filter = fmt::format("scale='min(iw,{})':-1,format=rgb24|rgba", max_width);
  // A 4K decoder on every core holds hundreds of megabytes for one picture, and the page asks for
  // several at once.
  const Args input = join_args({{"-threads", "2"}, ffmpeg_input_args(input_path)});
  const Args source =
      has_picture_extension(input_path) ? input : join_args({{"-ss", "00:00:01.000"}, input});
  return join_args(
      {{"-y"}, source, {"-vf", filter, "-frames:v", "1"}, ffmpeg_output_args(output_path)});
}

/// Where ffmpeg writes, so that a thumbnail it could not finish is never taken for a kept one.
Result<fs::path> draft_path(const VersionedName& name) {
  static std::atomic<unsigned> made{0};
  const auto folder = run_temp_dir();
  if (!folder) return fail(folder.error());
  return *folder / name.file_name(fmt::format(".{}.png", ++made));
}

/// Moves the finished thumbnail into the kept ones; the temporary folder may be another disk.
Result<void> keep(const fs::path& draft, const fs::path& kept) {
  const auto bytes = read_file(draft);
  std::ignore = remove_file(draft);
  if (!bytes) return fail("Failed to save the thumbnail: {}", bytes.error());
  if (const auto saved = replace_file(kept, *bytes); !saved) {
    return fail("Failed to save the thumbnail: {}", saved.error());
  }
  return {};
}

/// Runs ffmpeg and keeps what it wrote; fails in the same words as ever.
Result<void> extract(std::string_view input_path, const VersionedName& name,
                     const fs::path& output) {
  const auto draft = draft_path(name);
  if (!draft) return fail(draft.error());
  log_line("[FFmpeg Thumbnail] 输出路径: {}", output.string());

  auto command = resolve_tool("ffmpeg");
  if (!command) return fail(command.error());
  command->args = thumbnail_args(input_path, draft->string());
  log_line("[FFmpeg Thumbnail] 执行命令: {}", quoted_command(*command));
  const auto ran = run_tool(*command, ToolJob::frames);
  if (!ran) return fail(ran.error());
  log_line("[FFmpeg Thumbnail] 执行状态: {}", ran->status.describe());
  log_line("[FFmpeg Thumbnail] stdout: {}", to_valid_utf8(ran->out));
  log_line("[FFmpeg Thumbnail] stderr: {}", ran->err);

  if (!ran->status.success()) {
    std::ignore = remove_file(*draft);
    // The whole output begins with ffmpeg's banner and build configuration, which the log keeps.
    const auto error =
        fmt::format("ffmpeg failed to extract thumbnail. stderr: {}", failure_reason(ran->err));
    log_line("[FFmpeg Thumbnail] 错误: {}", error);
    return fail(error);
  }
  if (!path_exists(*draft)) {
    log_line("[FFmpeg Thumbnail] 错误: 输出文件未生成");
    return fail("Output file was not created");
  }
  return keep(*draft, output);
}

}  // namespace

Result<std::string> ffmpeg_extract_thumbnail(std::string_view input_path) {
  log_line("[FFmpeg Thumbnail] 开始提取缩略图: {}", input_path);
  if (!path_exists(input_path)) {
    log_line("[FFmpeg Thumbnail] 错误: 输入文件不存在: {}", input_path);
    return fail("Input file does not exist");
  }
  if (const auto checked = check_tool_input(input_path, "Input file"); !checked) {
    log_line("[FFmpeg Thumbnail] 错误: {}", checked.error());
    return fail(checked.error());
  }
  if (const auto size = size_in_bytes(input_path)) {
    log_line("[FFmpeg Thumbnail] 文件大小: {} bytes", *size);
  }

  const auto name = versioned_name(fs::path(input_path));
  if (!name) return fail(name.error());
  const auto folder = data_subfolder(folder_name);
  if (!folder) return fail(folder.error());
  const fs::path output = *folder / name->file_name(".png");

  if (is_plain_file(output)) {
    // Its time is that of its last use, by which unused ones are found.
    std::error_code ignored;
    fs::last_write_time(output, fs::file_time_type::clock::now(), ignored);
    log_line("[FFmpeg Thumbnail] 沿用缩略图: {}", output.string());
  } else if (const auto made = extract(input_path, *name, output); !made) {
    return fail(made.error());
  } else {
    log_line("[FFmpeg Thumbnail] 缩略图生成成功: {}", output.string());
  }
  remove_other_versions(*folder, *name, output);
  return output.string();
}

void remove_unused_thumbnails() {
  const auto data = app_data_dir();
  if (!data) return;
  static const std::regex kept_name(R"([0-9a-f]{16}-[0-9a-f]{16}\.png)");
  const auto last_use = fs::file_time_type::clock::now() - unused_for;
  std::error_code error;
  for (fs::directory_iterator entry(*data / folder_name, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code ignored;
    const bool is_kept = fs::is_regular_file(entry->symlink_status(ignored)) &&
                         std::regex_match(entry->path().filename().string(), kept_name);
    const auto used = fs::last_write_time(entry->path(), ignored);
    if (is_kept && !ignored && used < last_use) std::ignore = remove_file(entry->path());
  }
}

}  // namespace kivo
