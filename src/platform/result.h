#pragma once

#include <string>
#include <utility>

#include <fmt/core.h>

// Declared before the library's own definition so that every result is [[nodiscard]]: an error
// that is dropped does not compile, and a file that includes the library first is refused.
namespace tl {
template <class T, class E>
class [[nodiscard]] expected;
}  // namespace tl

#include <tl/expected.hpp>

namespace kivo {

/// A value, or the one error text that the page will show.
template <class T>
using Result = tl::expected<T, std::string>;

using Failure = tl::unexpected<std::string>;

[[nodiscard]] inline Failure fail(std::string text) {
  return Failure(std::move(text));
}

template <class First, class... Rest>
[[nodiscard]] Failure fail(fmt::format_string<First, Rest...> format, First&& first,
                           Rest&&... rest) {
  return Failure(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...));
}

}  // namespace kivo
