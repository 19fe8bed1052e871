#pragma once

#include <string_view>
#include <utility>

#include <fmt/core.h>

namespace kivo {

/// Prints one line to standard output, whole even when several threads log at once.
void log_line(std::string_view text);

template <class First, class... Rest>
void log_line(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
  log_line(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...));
}

}  // namespace kivo
