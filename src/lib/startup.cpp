#include "lib/startup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "lib/leftovers.h"
#include "platform/thread.h"

namespace kivo {
namespace {

/// How much of a pixel lies inside an edge that is `distance` beyond its centre.
double coverage(double distance) {
  return std::clamp(distance + 0.5, 0.0, 1.0);
}

/// A white play triangle on a rounded blue square, like the page's icon.
WindowIcon draw_window_icon() {
  WindowIcon icon;
  auto* pixel = icon.pixels.data();
  for (int row = 0; row < WindowIcon::side_px; ++row) {
    for (int column = 0; column < WindowIcon::side_px; ++column) {
      const double x = column - 15.5;
      const double y = std::abs(row - 15.5);
      const double square =
          coverage(7 - std::hypot(std::max(std::abs(x) - 9, 0.0), std::max(y - 9, 0.0)));
      const double triangle = coverage(std::min(x + 4, (16 - 2 * x - 3 * y) / std::hypot(2, 3)));
      const auto whitened = [&](double blue_part) {
        return static_cast<std::uint8_t>(std::lerp(blue_part, 255, triangle));
      };
      *pixel++ = {whitened(0x00), whitened(0x7A), whitened(0xCC),
                  static_cast<std::uint8_t>(255 * square)};
    }
  }
  return icon;
}

AppContext build_app_context(const PageSource& page) {
  return {config::main_window, draw_window_icon(), page};
}

}  // namespace

Result<AppContext> build_context_on_thread(const PageSource& page) {
  keep_draft_folders_in_data_folder();
  // While the window opens. A folder on a share that does not answer must not keep it closed.
  try {
    std::thread(remove_leftovers).detach();
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }

  constexpr std::size_t stack_bytes = 8U << 20U;
  Result<AppContext> context = fail("the generated application context panicked during creation");
  const auto ran = run_on_thread("context-creator", stack_bytes, [&] {
    try {
      context = build_app_context(page);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
    }
  });
  if (!ran) return fail("unable to create thread with 8MiB stack: {}", ran.error());
  return context;
}

void exit_process(int exit_code) {
  std::fflush(stdout);
  std::_Exit(exit_code);
}

void exit_with_failure(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  exit_process(failure_exit_code);
}

}  // namespace kivo
