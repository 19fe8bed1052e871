#pragma once

#include "json/value.h"
#include "lib/media/media_info.h"

// Reads ffprobe's JSON. A member that is missing or of another type is absent, never an error.

namespace kivo {

MediaInfo read_probe_report(std::string_view path, const json::Value& report);

/// Whether a stream or frame of the report is displayed turned on its side.
bool is_turned_sideways(const json::Value& stream_or_frame);

/// "30000/1001" or "24".
std::optional<double> parse_frame_rate(std::string_view text);

}  // namespace kivo
