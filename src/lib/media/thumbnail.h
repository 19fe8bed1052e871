#pragma once

#include <string_view>

#include "platform/result.h"

namespace kivo {

/// The path of a small 8-bit PNG of the medium, no wider than the page shows one: a picture scaled
/// down, or a video's frame at one second. It is kept in the data folder and made again only when
/// the source's size or modification time changes.
Result<std::string> ffmpeg_extract_thumbnail(std::string_view input_path);

/// Deletes the kept thumbnails that nothing has asked for in a month.
void remove_unused_thumbnails();

}  // namespace kivo
