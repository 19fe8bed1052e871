#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "json/record.h"
#include "platform/result.h"
#include "utils/app_handle.h"

namespace kivo {

/// The payload of the preview copy's events. Several copies may be made at once, so each event
/// names its source.
struct PreviewCopyEvent {
  std::string input_path;
  /// The finished share, from 0 to 1.
  double percent = 0;
  /// The copy, once it is complete.
  std::optional<std::string> path;
  std::optional<std::string> error;

  static constexpr auto json_record() {
    using R = PreviewCopyEvent;
    return json::record("PreviewCopyEvent", json::field("input_path", &R::input_path),
                        json::field("percent", &R::percent), json::field("path", &R::path),
                        json::field("error", &R::error));
  }
};

/// Answers the path of a copy of the medium that the web view can show: H.264 and AAC in MP4 for
/// a video, AAC in MP4 for a sound, PNG for a picture. The copy is kept in the data folder and
/// made again only when the source's size or modification time changes. The page only previews
/// from it; everything else reads the source. Emits "preview-copy-started", any number of
/// "preview-copy-progress", then exactly one of "preview-copy-completed" and "preview-copy-error".
Result<std::string> ffmpeg_make_preview_copy(std::string_view input_path, AppHandle& app);

/// Crops a picture of odd width or height by its last column or row, for H.264.
std::string even_size_filter();

}  // namespace kivo
