#pragma once

#include <cerrno>
#include <string>
#include <system_error>

namespace kivo {

/// The system's message with its number: "No such file or directory (os error 2)".
std::string system_error_text(int error_number = errno);
std::string system_error_text(const std::error_code& error);

}  // namespace kivo
