#pragma once

#include <string>
#include <string_view>

namespace kivo::config {

/// The number by which the maker's services know this product.
inline constexpr std::string_view product_soft_number = "10047";

/// Base addresses, without a trailing slash. They are set in services.cpp.
std::string account_api_base_url();
std::string update_api_base_url();

}  // namespace kivo::config
