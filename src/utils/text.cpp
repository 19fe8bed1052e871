#include "utils/text.h"

#include <algorithm>

namespace kivo {
namespace {

bool is_white_space(const Character& character) {
  constexpr std::u32string_view singles = U" \x85\xA0\x1680\x2028\x2029\x202F\x205F\x3000";
  const char32_t c = character.code_point;
  return (c >= 0x09 && c <= 0x0D) || (c >= 0x2000 && c <= 0x200A) ||
         singles.find(c) != std::u32string_view::npos;
}

}  // namespace

std::string_view trim(std::string_view text) {
  const auto all = characters(text);
  const auto first = std::find_if_not(all.begin(), all.end(), is_white_space);
  if (first == all.end()) return {};
  const auto last = std::find_if_not(all.rbegin(), all.rend(), is_white_space);
  return {first->bytes.begin(), last->bytes.end()};
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (auto end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  pieces.push_back(text);
  return pieces;
}

std::string_view cut_at_character(std::string_view text, std::size_t max_bytes) {
  std::size_t kept = 0;
  for (const Character& character : characters(text.substr(0, max_bytes + 4))) {
    if (kept + character.bytes.size() > max_bytes) break;
    kept += character.bytes.size();
  }
  return text.substr(0, kept);
}

std::string fit_file_name(std::string_view name, std::string_view ending) {
  constexpr std::size_t max_bytes = 255;
  const std::size_t room = ending.size() < max_bytes ? max_bytes - ending.size() : 0;
  return std::string(cut_at_character(name, room)).append(ending);
}

std::string to_ascii_lower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string replaced;
  for (auto at = text.find(from); !from.empty() && at != std::string_view::npos;
       at = text.find(from)) {
    replaced.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return replaced.append(text);
}

}  // namespace kivo
