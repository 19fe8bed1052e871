#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The filter graph as nodes, each a chain of filters between labelled pads, and the one place that
// writes them as FFmpeg's text.
namespace kivo {

/// `key=value`, or a value by position when `key` is empty.
struct FilterOption {
  std::string key;
  std::string value;
  /// Quoted whatever it holds, as texts from outside and expressions are. Any other value is
  /// quoted only where FFmpeg would read something in it.
  bool quoted = false;

  bool operator==(const FilterOption&) const = default;
};

/// An option that is always quoted.
FilterOption quoted(std::string key, std::string value);

struct Filter {
  std::string name;
  std::vector<FilterOption> options;

  /// The value of the option, or nothing.
  const std::string* option(std::string_view key) const;

  bool operator==(const Filter&) const = default;
};

using FilterChain = std::vector<Filter>;

/// A chain from its input pads to its output pads; a source has no inputs.
struct FilterNode {
  std::vector<std::string> inputs;
  FilterChain filters;
  std::vector<std::string> outputs;

  bool operator==(const FilterNode&) const = default;
};

/// Converts the pixels to this format.
Filter format_to(std::string pixel_format);

/// Appends the filters of `more` to `chain`.
void append(FilterChain& chain, const FilterChain& more);

/// Our own constant filter texts, such as the tables of presets, as filters. They hold no quotes.
FilterChain read_chain(std::string_view text);

std::string print_filter(const Filter& filter);
std::string print_chain(const FilterChain& chain);
std::string print_node(const FilterNode& node);
/// The nodes as one line, apart by ";".
std::string print_graph(std::span<const FilterNode> nodes);

}  // namespace kivo
