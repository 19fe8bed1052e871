/*
 * Formats numbers, colours and sums as text for filter options, and narrows doubles to integers
 * without undefined conversions.
 */
#include "export/graph/filter_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace kivo {

std::string shortest_decimal(double value) {
  // The smallest double takes 326 characters in fixed notation.
  std::array<char, 400> buffer{};
  const auto written =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  // to_chars writes no terminator, so the string ends at the returned pointer.
  return {buffer.data(), written.ptr};
}

std::int32_t truncate_to_int(double value) {
  using Limits = std::numeric_limits<std::int32_t>;
  // Tested first, since clamp lets not-a-number through and casting it would be undefined.
  if (std::isnan(value)) return 0;
  return static_cast<std::int32_t>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

std::int32_t round_to_int(double value) {
  return truncate_to_int(std::round(value));
}

bool differs(double value, double neutral) {
  return std::abs(value - neutral) > 0.001;
}

double to_seconds(std::uint64_t ms) {
  return static_cast<double>(ms) / 1000.0;
}

FilterOption colour_option(std::string key, std::string_view colour) {
  // If the text holds nothing but #, the search finds no position and min removes it all.
  colour.remove_prefix(std::min(colour.find_first_not_of('#'), colour.size()));
  const bool is_hex = colour.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
  return {std::move(key), fmt::format("0x{}", colour), !is_hex};
}

std::string balanced_sum(std::span<const std::string> terms) {
  // Ends the recursion, so at least one term is needed; a, b, c become (a)+((b)+(c)).
  if (terms.size() == 1) return terms.front();
  const std::size_t half = terms.size() / 2;
  return fmt::format("({})+({})", balanced_sum(terms.first(half)),
                     balanced_sum(terms.subspan(half)));
}

}  // namespace kivo
