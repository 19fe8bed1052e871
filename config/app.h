/*
 * Holds the product's names and version as compile-time constants; main_window takes its title
 * from product_name.
 */
#pragma once

#include <string_view>

namespace kivo::config {

inline constexpr std::string_view product_name = "Orvane";
inline constexpr std::string_view app_version = "1.0.0";
inline constexpr std::string_view app_identifier = "com.orvel.kivo-lite";
inline constexpr std::string_view package_name = "kivo-lite";

}  // namespace kivo::config
