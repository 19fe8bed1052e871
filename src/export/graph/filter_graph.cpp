/*
 * Turns filter nodes into the text that FFmpeg parses, and reads constant chain texts into the
 * same structures. Printing goes from the graph down through nodes, chains and filters to single
 * options, and quoting happens only at that last step. So the structures hold plain values, and
 * code that looks up an option sees it as it was set, without escapes.
 */
#include "export/graph/filter_graph.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "utils/text.h"

namespace kivo {
namespace {

// FFmpeg unescapes twice. The graph parser takes off the quotes, inside which only a quote is
// special; the option parser then reads backslashes and trims unescaped blanks at both ends.
std::string quote_filter_value(std::string_view value) {
  constexpr std::string_view blanks = " \t\r\n";
  constexpr std::string_view option_syntax = "\\:=";

  // A NUL cannot be escaped: it would end the script.
  std::string text(value);
  // Erased before the loop, so that a blank beside a dropped NUL counts as an edge and gets its
  // backslash.
  std::erase(text, '\0');

  std::string quoted = "'";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') {
      // The backslash still stands inside the quotes, the next quote closes them, the escaped one
      // stands outside and the last opens them again. So it's is written as 'it\'\''s', which the
      // graph parser turns into it\'s and the option parser into it's.
      quoted += R"(\'\'')";
      continue;
    }
    const bool at_edge = i == 0 || i + 1 == text.size();
    const bool would_be_trimmed = at_edge && blanks.find(c) != std::string_view::npos;
    // The quotes are gone when the option parser splits at colons, so a:b must be written as
    // 'a\:b'.
    if (would_be_trimmed || option_syntax.find(c) != std::string_view::npos) quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

/// Whether FFmpeg would read a value written as it is as something more than the value: the
/// graph's own syntax, the option separators, an escape or blanks that it trims.
bool needs_quotes(std::string_view value) {
  constexpr std::string_view blanks = " \t\r\n";
  // The literal of the first search ends at a NUL, so that character takes a search of its own. It
  // asks for quotes because quoting is what drops it.
  if (value.find_first_of("'[],;:\\\n\r") != std::string_view::npos ||
      value.find('\0') != std::string_view::npos) {
    return true;
  }
  return !value.empty() && (blanks.find(value.front()) != std::string_view::npos ||
                            blanks.find(value.back()) != std::string_view::npos);
}

std::string print_option(const FilterOption& option) {
  const std::string value =
      option.quoted || needs_quotes(option.value) ? quote_filter_value(option.value) : option.value;
  return option.key.empty() ? value : fmt::format("{}={}", option.key, value);
}

std::string pads_of(const std::vector<std::string>& labels) {
  std::string pads;
  for (const std::string& label : labels) pads += fmt::format("[{}]", label);
  return pads;
}

}  // namespace

FilterOption quoted(std::string key, std::string value) {
  return {std::move(key), std::move(value), true};
}

// The first match wins. The pointer leads into `options` and holds only until they change.
const std::string* Filter::option(std::string_view key) const {
  const auto found = std::ranges::find(options, key, &FilterOption::key);
  return found == options.end() ? nullptr : &found->value;
}

Filter format_to(std::string pixel_format) {
  return {"format", {{{}, std::move(pixel_format)}}};
}

void append(FilterChain& chain, const FilterChain& more) {
  chain.insert(chain.end(), more.begin(), more.end());
}

// Splits at commas, then at a piece's first equals sign, then at colons, with no regard for quotes
// or backslashes. So eq=contrast=1.2:gamma=0.9 gives the filter eq with two keyed options, and
// format=yuv420p gives one option with an empty key.
FilterChain read_chain(std::string_view text) {
  FilterChain chain;
  for (const std::string_view piece : split(text, ',')) {
    const std::size_t equals = piece.find('=');
    Filter& filter = chain.emplace_back();
    filter.name = std::string(piece.substr(0, equals));
    if (equals == std::string_view::npos) continue;
    for (const std::string_view field : split(piece.substr(equals + 1), ':')) {
      const std::size_t key_end = field.find('=');
      if (key_end == std::string_view::npos) {
        filter.options.push_back({{}, std::string(field)});
      } else {
        filter.options.push_back(
            {std::string(field.substr(0, key_end)), std::string(field.substr(key_end + 1))});
      }
    }
  }
  return chain;
}

std::string print_filter(const Filter& filter) {
  if (filter.options.empty()) return filter.name;
  std::vector<std::string> options;
  for (const FilterOption& option : filter.options) options.push_back(print_option(option));
  return fmt::format("{}={}", filter.name, fmt::join(options, ":"));
}

std::string print_chain(const FilterChain& chain) {
  std::vector<std::string> filters;
  for (const Filter& filter : chain) filters.push_back(print_filter(filter));
  return fmt::format("{}", fmt::join(filters, ","));
}

std::string print_node(const FilterNode& node) {
  // Inputs a and b, an overlay with x=0 and output c print as [a][b]overlay=x=0[c].
  return pads_of(node.inputs) + print_chain(node.filters) + pads_of(node.outputs);
}

std::string print_graph(std::span<const FilterNode> nodes) {
  std::vector<std::string> statements;
  for (const FilterNode& node : nodes) statements.push_back(print_node(node));
  return fmt::format("{}", fmt::join(statements, ";"));
}

}  // namespace kivo
