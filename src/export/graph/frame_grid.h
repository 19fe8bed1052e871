#pragma once

#include <cstdint>

namespace kivo {

/// The first frame of the export shown at or after a time.
std::int64_t frame_at(std::uint64_t ms, double fps);

}  // namespace kivo
