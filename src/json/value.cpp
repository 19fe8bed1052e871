/*
 * Looks up members of parsed objects and turns a byte offset into the line and column of an error
 * text.
 */
#include "json/value.h"

#include <algorithm>

namespace kivo::json {

const Value* Value::find(std::string_view key) const {
  const auto* members = get<Object>();
  if (members == nullptr) return nullptr;
  // Searched from the back, so the last of repeated keys wins: {"a":1,"a":2} gives 2.
  const auto found = std::find_if(members->rbegin(), members->rend(),
                                  [&](const Member& member) { return member.key == key; });
  return found == members->rend() ? nullptr : &found->value;
}

const Value& Value::operator[](std::string_view key) const {
  static const Value null;
  const Value* found = find(key);
  return found != nullptr ? *found : null;
}

std::string with_position(std::string_view message, std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, offset);
  // On the first line `rfind` gives npos, and npos + 1 wraps to 0.
  const std::size_t line_start = before.rfind('\n') + 1;
  return fmt::format("{} at line {} column {}", message, std::ranges::count(before, '\n') + 1,
                     before.size() - line_start);
}

}  // namespace kivo::json
