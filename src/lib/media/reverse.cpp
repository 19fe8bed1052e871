#include "lib/media/reverse.h"

#include <atomic>

#include "lib/media/probe.h"
#include "lib/media/reverse_leftovers.h"
#include "lib/media/reverse_render.h"
#include "lib/media/source_version.h"
#include "lib/media/tool_files.h"
#include "platform/system_error.h"
#include "utils/folders.h"
#include "utils/log.h"
#include "utils/text.h"
#include "utils/tool_output.h"

namespace kivo {
namespace {

constexpr double max_decoded_bytes = 1e9;

std::atomic<int> running_reversals = 0;

/// Counts a reversal from before its first event until after its last.
class CountedReversal {
 public:
  CountedReversal() { ++running_reversals; }
  CountedReversal(const CountedReversal&) = delete;
  ~CountedReversal() { --running_reversals; }
};

constexpr std::string_view folder_name = "reversed";

/// The result becomes a project asset, so it must not lie where the system tidies up.
Result<fs::path> reversed_path(std::string_view input_path) {
  return data_subfolder(folder_name).map([&](const fs::path& folder) {
    return folder / output_name(input_path, "reversed", "_reversed_", ".mp4");
  });
}

/// Where the name of the last finished reversal of this version of the source is noted: a page
/// that was reloaded while it ran never took it up, and the next request for it gets it rather
/// than a second copy.
std::optional<fs::path> record_of_reversal(std::string_view input_path) {
  const auto name = versioned_name(fs::path(input_path));
  const auto folder = data_subfolder(folder_name);
  if (!name || !folder) return std::nullopt;
  return *folder / ("." + name->file_name(".reversal"));
}

/// Only a file beside the record, so that a record can name nothing else.
std::optional<fs::path> earlier_reversal(std::string_view input_path) {
  const auto record = record_of_reversal(input_path);
  const auto noted = record ? read_file(*record) : fail("no record");
  if (!noted || noted->empty() || fs::path(*noted).filename() != *noted) return std::nullopt;
  fs::path reversed = record->parent_path() / *noted;
  if (!is_plain_file(reversed)) return std::nullopt;
  return reversed;
}

void note_reversal(std::string_view input_path, const fs::path& output_path) {
  if (const auto record = record_of_reversal(input_path)) {
    std::ignore = replace_file(*record, output_path.filename().string());
  }
}

/// `reason`: why it failed, in a few words for the user.
Result<MediaFileResult> reverse_into(std::string_view input_path, const fs::path& output_path,
                                     std::string& reason) {
  if (const auto checked = check_tool_input(input_path, "Input file"); !checked) {
    return fail(checked.error());
  }
  // Claimed under a name of its own until it is whole, so that one cut short is cleared away.
  const fs::path draft = reversal_draft(output_path);
  const auto claim = create_claimed_file(draft);
  if (!claim) return fail(claim.error());
  log_line("[FFmpeg Reverse] 执行倒放命令...");
  const auto rendered = render_reversed(input_path, draft.string(), max_decoded_bytes);
  if (!rendered) return fail(rendered.error());
  log_line("[FFmpeg Reverse] 执行状态: {}", rendered->status.describe());
  if (!rendered->status.success()) {
    log_line("[FFmpeg Reverse] 错误: FFmpeg reverse failed. stderr: {}", rendered->err);
    // The user knows neither the draft nor the pieces; the file is what they asked for.
    reason = replace_all(failure_reason(rendered->err), draft.string(), output_path.string());
    return fail("ffmpeg failed to reverse video ({})", reason);
  }
  std::error_code error;
  fs::rename(draft, output_path, error);
  if (error) return fail(system_error_text(error));

  log_line("[FFmpeg Reverse] 倒放完成，文件大小: {} bytes", size_in_bytes(output_path).value_or(0));
  log_line("[FFmpeg Reverse] 开始获取MediaInfo...");
  auto result = probe_output(output_path);
  if (!result) return result;
  log_line("[FFmpeg Reverse] MediaInfo获取成功，时长: {}ms",
           result->media_info.duration_ms.value_or(0));
  return result;
}

}  // namespace

Result<MediaFileResult> ffmpeg_reverse_video(std::string_view input_path, AppHandle& app) {
  const CountedReversal counted;
  log_line("[FFmpeg Reverse] 开始倒放处理: {}", input_path);
  const auto earlier = earlier_reversal(input_path);
  const auto output_path = reversed_path(input_path);
  if (earlier) {
    log_line("[FFmpeg Reverse] 沿用倒放视频: {}", earlier->string());
  } else if (output_path) {
    log_line("[FFmpeg Reverse] 输出路径: {}", output_path->string());
  }
  app.emit("reverse-started");
  if (earlier) {
    if (auto result = probe_output(*earlier)) {
      app.emit("reverse-completed", result->path);
      return result;
    }
  }

  std::string reason;
  auto result = output_path.and_then(
      [&](const fs::path& path) { return reverse_into(input_path, path, reason); });
  if (result) {
    note_reversal(input_path, *output_path);
    app.emit("reverse-completed", result->path);
    return result;
  }
  // Nobody would ever clear a broken file out of the data folder.
  if (output_path) {
    std::ignore = remove_file(reversal_draft(*output_path));
    std::ignore = remove_file(*output_path);
  }
  app.emit("reverse-error",
           fmt::format("FFmpeg reverse failed ({})", reason.empty() ? result.error() : reason));
  return result;
}

bool reversal_running() {
  return running_reversals > 0;
}

}  // namespace kivo
