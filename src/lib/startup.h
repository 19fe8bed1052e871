#pragma once

#include <array>
#include <cstdint>

#include "config/window.h"
#include "lib/page_files.h"
#include "platform/result.h"

namespace kivo {

inline constexpr int failure_exit_code = 101;

struct WindowIcon {
  static constexpr int side_px = 32;
  /// Red, green, blue and alpha, row by row.
  std::array<std::array<std::uint8_t, 4>, std::size_t{side_px} * side_px> pixels{};
};

struct PageSource {
  std::span<const EmbeddedFile> files;
  /// When set, the window loads the page from there instead.
  std::string_view dev_server_url;
};

/// Everything compiled in that the shell needs to show the application.
struct AppContext {
  config::Window window;
  WindowIcon icon;
  PageSource page;
};

/// Builds the context on a start-up thread with a stack of its own.
Result<AppContext> build_context_on_thread(const PageSource& page);

/// Ends the process at once: no destructor runs under the feet of a command that is still working.
[[noreturn]] void exit_process(int exit_code);

[[noreturn]] void exit_with_failure(std::string_view message);

}  // namespace kivo
