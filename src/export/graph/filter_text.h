#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "export/graph/filter_graph.h"

// How numbers and colours are written into a filter graph.
namespace kivo {

/// The shortest decimal that reads back as `value`, never with an exponent.
std::string shortest_decimal(double value);

/// Drops the fraction and saturates; not-a-number gives 0.
std::int32_t truncate_to_int(double value);

/// Rounds halves away from zero and saturates; not-a-number gives 0.
std::int32_t round_to_int(double value);

/// Whether a setting is far enough from its neutral value to need a filter.
bool differs(double value, double neutral);

double to_seconds(std::uint64_t ms);

/// The sum of the terms, grouped so that FFmpeg's expressions nest them only as deep as the
/// logarithm of their number: a flat sum of more than about ninety terms is refused.
std::string balanced_sum(std::span<const std::string> terms);

/// "#rrggbb" in FFmpeg's notation. Anything else is quoted and left for FFmpeg to refuse.
FilterOption colour_option(std::string key, std::string_view colour);

}  // namespace kivo
