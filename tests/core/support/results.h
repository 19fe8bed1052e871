#pragma once

#include <stdexcept>
#include <type_traits>

#include "platform/result.h"

namespace kivo::test {

/// The value; a failure ends the test with its error text.
template <class T>
T must(Result<T> result) {
  if (!result) throw std::runtime_error(result.error());
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

/// The error text, or a text that no error equals.
template <class T>
std::string error_of(const Result<T>& result) {
  return result ? "(succeeded)" : result.error();
}

}  // namespace kivo::test
