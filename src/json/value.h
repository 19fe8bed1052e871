#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/result.h"

namespace kivo::json {

/// The largest u64 that is read. The page holds every number as a double, and the largest double
/// below 2^64 is 2^64 - 2048; a larger u64 would reach the page as that or as 2^64, and come back
/// so from a save.
inline constexpr std::uint64_t largest_u64 = UINT64_MAX - 2047;

struct Value;
struct Member;
using Array = std::vector<Value>;
/// In the order of the text, repeated keys included.
using Object = std::vector<Member>;

/// Any JSON value, for documents that have no record of ours.
struct Value {
  /// Only negative integers are `std::int64_t`.
  std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string, Array,
               Object>
      data;
  /// Offsets in the parsed text: just past the value's first token and just past its last.
  std::size_t opened_at = 0;
  std::size_t closed_at = 0;

  bool is_null() const { return data.index() == 0; }

  /// The content when it is a `T`, else null.
  template <class T>
  const T* get() const {
    return std::get_if<T>(&data);
  }

  /// A copy of the content when it is a `T`.
  template <class T>
  std::optional<T> as() const {
    const T* content = get<T>();
    return content != nullptr ? std::optional(*content) : std::nullopt;
  }

  /// The last member of that name; null when there is none or this is no object.
  const Value* find(std::string_view key) const;

  /// Like `find`, with a JSON null for what is absent, so that look-ups can be chained.
  const Value& operator[](std::string_view key) const;
};

struct Member {
  std::string key;
  std::size_t key_closed_at = 0;
  Value value;
};

/// One whole document. A failure ends in " at line L column C".
Result<Value> parse(std::string_view text);

/// `message` followed by the line and column of `offset` in `text`.
std::string with_position(std::string_view message, std::string_view text, std::size_t offset);

enum class Style { compact, pretty };

/// Bytes of a string that are not UTF-8 are printed as U+FFFD.
std::string print(const Value& value, Style style = Style::compact);

}  // namespace kivo::json
