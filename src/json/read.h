#pragma once

#include "json/reader.h"

namespace kivo::json {

/// Reads a whole document. A failure ends in " at line L column C".
template <class T>
Result<T> read(std::string_view text) {
  const auto value = parse(text);
  if (!value) return fail(value.error());
  return Reader(text).read<T>(*value);
}

/// Reads a value that is already parsed, such as a command's argument.
template <class T>
Result<T> read_value(const Value& value) {
  return Reader().read<T>(value);
}

}  // namespace kivo::json
