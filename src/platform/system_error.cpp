/*
 * Formats a system error as its message and number, first putting a bare errno value into the
 * system category.
 */
#include "platform/system_error.h"

#include <fmt/core.h>

namespace kivo {

std::string system_error_text(int error_number) {
  return system_error_text(std::error_code(error_number, std::system_category()));
}

std::string system_error_text(const std::error_code& error) {
  return fmt::format("{} (os error {})", error.message(), error.value());
}

}  // namespace kivo
