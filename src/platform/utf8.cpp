/*
 * Splits bytes into UTF-8 characters, one per step, with invalid sequences marked as U+FFFD.
 * Validation, repair and listing all rest on the same step, which needs a non-empty text and
 * consumes at least one byte, so their loops end.
 */
#include "platform/utf8.h"

namespace kivo {
namespace {

constexpr char32_t replacement = 0xFFFD;
constexpr std::string_view replacement_bytes = "\xEF\xBF\xBD";

/// An invalid character spans the longest prefix that could have begun a valid one.
Character first_character(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, text.substr(0, 1)};
  if (lead < 0xC2 || lead > 0xF4) return {replacement, text.substr(0, 1)};

  const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
  unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  // Keeps the lead byte's payload bits. For E2 82 AC that is 2, then 0x82, then 0x20AC.
  char32_t code_point = lead & (0x7FU >> length);
  for (std::size_t i = 1; i < length; ++i) {
    // Past the end, 0 falls below the range, so a cut-off E2 82 becomes one invalid character of
    // two bytes.
    const unsigned byte = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    if (byte < low || byte > high) return {replacement, text.substr(0, i)};
    code_point = (code_point << 6) | (byte & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {code_point, text.substr(0, length)};
}

}  // namespace

// A genuine U+FFFD in the input still counts as valid, since its replacement is the same three
// bytes.
bool is_valid_utf8(std::string_view bytes) {
  return to_valid_utf8(bytes) == bytes;
}

std::string to_valid_utf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const Character character = first_character(bytes);
    text += character.code_point == replacement ? replacement_bytes : character.bytes;
    bytes.remove_prefix(character.bytes.size());
  }
  return text;
}

std::vector<Character> characters(std::string_view text) {
  std::vector<Character> all;
  while (!text.empty()) {
    all.push_back(first_character(text));
    text.remove_prefix(all.back().bytes.size());
  }
  return all;
}

}  // namespace kivo
