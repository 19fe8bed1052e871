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
  return {buffer.data(), written.ptr};
}

std::int32_t truncate_to_int(double value) {
  using Limits = std::numeric_limits<std::int32_t>;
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

// FFmpeg unescapes twice. The graph parser takes off the quotes, inside which only a quote is
// special; the option parser then reads backslashes and trims unescaped blanks at both ends.
std::string quote_filter_value(std::string_view value) {
  constexpr std::string_view blanks = " \t\r\n";
  constexpr std::string_view option_syntax = "\\:=";

  // A NUL cannot be escaped: it would end the script.
  std::string text(value);
  std::erase(text, '\0');

  std::string quoted = "'";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') {
      quoted += R"(\'\'')";
      continue;
    }
    const bool at_edge = i == 0 || i + 1 == text.size();
    const bool would_be_trimmed = at_edge && blanks.find(c) != std::string_view::npos;
    if (would_be_trimmed || option_syntax.find(c) != std::string_view::npos) quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

std::string ffmpeg_hex_colour(std::string_view colour) {
  colour.remove_prefix(std::min(colour.find_first_not_of('#'), colour.size()));
  const std::string text = fmt::format("0x{}", colour);
  const bool is_hex = colour.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
  return is_hex ? text : quote_filter_value(text);
}

std::string balanced_sum(std::span<const std::string> terms) {
  if (terms.size() == 1) return terms.front();
  const std::size_t half = terms.size() / 2;
  return fmt::format("({})+({})", balanced_sum(terms.first(half)),
                     balanced_sum(terms.subspan(half)));
}

}  // namespace kivo
