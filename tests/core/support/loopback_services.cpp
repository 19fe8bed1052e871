#include <cstdlib>

#include "config/services.h"

// Linked ahead of the core library, these take the place of config/services.cpp in the core tests
// and in the loopback build of the program. Every test has a server of its own on a free port.

namespace kivo::config {
namespace {

std::string loopback_url(std::string_view path) {
  const char* port = std::getenv("KIVO_TEST_SERVICE_PORT");
  return std::string("http://127.0.0.1:").append(port != nullptr ? port : "1").append(path);
}

}  // namespace

std::string account_api_base_url() {
  return loopback_url("/account");
}

std::string update_api_base_url() {
  return loopback_url("/update");
}

}  // namespace kivo::config
