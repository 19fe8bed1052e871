#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kivo {

/// Whether a request with this "Range" header (none: without one) can be answered from a file of
/// `size` bytes. A single byte range must start inside the file; its end is cut to the file's.
/// Several ranges, or one that cannot be read, are refused too: none of our readers asks for them.
bool is_range_satisfiable(std::optional<std::string_view> range_header, std::uint64_t size);

}  // namespace kivo
