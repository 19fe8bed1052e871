#include "config/services.h"

// Keep this file to these two functions: the tests link their own pair in its place.

namespace kivo::config {

std::string account_api_base_url() {
  return "https://account.orvel.example";
}

// Keep this https: the answer names the package that the updater runs.
std::string update_api_base_url() {
  return "https://update.orvel.example:8000";
}

}  // namespace kivo::config
