#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/utf8.h"

namespace kivo {

/// Without Unicode white space at either end.
std::string_view trim(std::string_view text);

/// Views into the text, cut at every separator. Empty pieces count, so there is always one.
std::vector<std::string_view> split(std::string_view text, char separator);

/// The start of the text, cut before the first character that would take it past `max_bytes`.
std::string_view cut_at_character(std::string_view text, std::size_t max_bytes);

/// The two joined, with `name` cut at a character if a file name could not be that long.
std::string fit_file_name(std::string_view name, std::string_view ending);

std::string to_ascii_lower(std::string_view text);
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

}  // namespace kivo
