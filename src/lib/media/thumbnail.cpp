#include "lib/media/thumbnail.h"

#include <algorithm>
#include <array>

#include "lib/media/tool.h"
#include "utils/log.h"
#include "utils/text.h"
#include "utils/tools.h"

namespace kivo {
namespace {

bool has_picture_extension(const fs::path& path) {
  constexpr std::array extensions{".png", ".jpg",  ".jpeg", ".bmp",
                                  ".gif", ".webp", ".tif",  ".tiff"};
  return std::ranges::count(extensions, to_ascii_lower(path.extension().string())) > 0;
}

Args thumbnail_args(std::string_view input_path, std::string_view output_path) {
  const Args input = ffmpeg_input_args(input_path);
  const Args source = has_picture_extension(input_path)
                          ? join_args({input, {"-vf", "scale=320:-1"}})
                          : join_args({{"-ss", "00:00:01.000"}, input});
  return join_args({{"-y"}, source, {"-frames:v", "1"}, ffmpeg_output_args(output_path)});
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

  const auto folder = run_temp_dir();
  if (!folder) return fail(folder.error());
  std::string output_path = *folder / output_name(input_path, "thumb", "_", ".png");
  log_line("[FFmpeg Thumbnail] 输出路径: {}", output_path);

  auto command = resolve_tool("ffmpeg");
  if (!command) return fail(command.error());
  command->args = thumbnail_args(input_path, output_path);
  log_line("[FFmpeg Thumbnail] 执行命令: {}", quoted_command(*command));
  const auto output = run_tool(*command, ToolJob::frames);
  if (!output) return fail(output.error());
  log_line("[FFmpeg Thumbnail] 执行状态: {}", output->status.describe());
  log_line("[FFmpeg Thumbnail] stdout: {}", to_valid_utf8(output->out));
  log_line("[FFmpeg Thumbnail] stderr: {}", output->err);

  if (!output->status.success()) {
    const auto error = fmt::format("ffmpeg failed to extract thumbnail. stderr: {}", output->err);
    log_line("[FFmpeg Thumbnail] 错误: {}", error);
    return fail(error);
  }
  if (!path_exists(output_path)) {
    log_line("[FFmpeg Thumbnail] 错误: 输出文件未生成");
    return fail("Output file was not created");
  }
  log_line("[FFmpeg Thumbnail] 缩略图生成成功: {}", output_path);
  return output_path;
}

}  // namespace kivo
