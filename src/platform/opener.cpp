/*
 * Hands an address to xdg-open as a single argument, but only if it begins with one of the
 * configured prefixes, compared case-sensitively.
 */
#include "platform/opener.h"

#include <algorithm>

#include "config/window.h"
#include "platform/process.h"

namespace kivo {

Result<void> open_url(std::string_view url) {
  const auto starts_url = [&](std::string_view prefix) { return url.starts_with(prefix); };
  if (std::ranges::none_of(config::openable_url_prefixes, starts_url)) {
    return fail("Not allowed to open url {}", url);
  }
  return start_detached({"xdg-open", {std::string(url)}});
}

}  // namespace kivo
