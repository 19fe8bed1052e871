#pragma once

#include <cstdint>

namespace kivo {

/// Milliseconds since the Unix epoch by the system clock.
std::uint64_t now_ms();

}  // namespace kivo
