#pragma once

#include <functional>

#include "platform/result.h"

namespace kivo {

/// Runs `work`, which must not throw, on a new thread and waits for it.
/// The name is at most 15 bytes. A failure is the system's error text.
Result<void> run_on_thread(const char* name, std::size_t stack_bytes, std::function<void()> work);

}  // namespace kivo
