#include "export/graph/frame_grid.h"

#include <cmath>

namespace kivo {

std::int64_t frame_at(std::uint64_t ms, double fps) {
  // A frame due a hair before the time, by rounding, is the frame of that time.
  return static_cast<std::int64_t>(std::ceil(static_cast<double>(ms) * fps / 1000 - 1e-6));
}

}  // namespace kivo
