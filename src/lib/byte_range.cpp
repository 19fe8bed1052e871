#include "lib/byte_range.h"

#include "utils/parse_number.h"
#include "utils/text.h"

namespace kivo {

bool is_range_satisfiable(std::optional<std::string_view> range_header, std::uint64_t size) {
  if (!range_header) return true;
  // The web view ignores a header that names no range of bytes, and answers with the whole file.
  const auto equals = range_header->find('=');
  if (equals == std::string_view::npos) return true;
  if (to_ascii_lower(trim(range_header->substr(0, equals))) != "bytes") return true;

  const std::string_view spec = trim(range_header->substr(equals + 1));
  const auto dash = spec.find('-');
  if (dash == std::string_view::npos || spec.find(',') != std::string_view::npos) return false;
  const std::string_view first_text = trim(spec.substr(0, dash));
  const std::string_view last_text = trim(spec.substr(dash + 1));

  if (first_text.empty()) {
    // The last N bytes.
    const auto count = parse_number<std::uint64_t>(last_text);
    return count && *count > 0 && size > 0;
  }
  const auto first = parse_number<std::uint64_t>(first_text);
  if (!first || *first >= size) return false;
  if (last_text.empty()) return true;
  const auto last = parse_number<std::uint64_t>(last_text);
  return last && *last >= *first;
}

}  // namespace kivo
