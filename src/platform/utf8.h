#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivo {

bool is_valid_utf8(std::string_view bytes);

/// The bytes as text, each invalid sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

struct Character {
  /// U+FFFD for an invalid sequence.
  char32_t code_point;
  std::string_view bytes;
};

/// The text's code points, as views into it.
std::vector<Character> characters(std::string_view text);

}  // namespace kivo
