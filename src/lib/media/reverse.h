#pragma once

#include <string_view>

#include "lib/media/media_info.h"
#include "platform/result.h"
#include "utils/app_handle.h"

namespace kivo {

/// Renders the video backwards into the data folder. Emits "reverse-started", then exactly one of
/// "reverse-completed" and "reverse-error".
Result<MediaFileResult> ffmpeg_reverse_video(std::string_view input_path, AppHandle& app);

/// Whether a reversal runs, between its "reverse-started" and its closing event: for a page that
/// did not start it.
bool reversal_running();

}  // namespace kivo
