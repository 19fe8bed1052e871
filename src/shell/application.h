#pragma once

#include "lib/startup.h"

namespace kivo::shell {

/// Opens the window, serves the page until the application exits, and ends the process.
[[noreturn]] void run(const AppContext& context, int argc, char** argv);

}  // namespace kivo::shell
