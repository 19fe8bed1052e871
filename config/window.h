#pragma once

#include <array>
#include <string_view>

#include "config/app.h"

namespace kivo::config {

struct Window {
  std::string_view label;
  std::string_view page;
  std::string_view title;
  int width_px;
  int height_px;
};

inline constexpr Window main_window{"main", "index.html", product_name, 800, 600};

/// The page may hand an address to the system only when it starts with one of these.
inline constexpr std::array<std::string_view, 4> openable_url_prefixes{"http://", "https://",
                                                                       "mailto:", "tel:"};

}  // namespace kivo::config
