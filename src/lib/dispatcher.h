#pragma once

#include <future>
#include <list>

#include "lib/command.h"
#include "lib/command_context.h"

namespace kivo {

/// Serves the page's calls. Destroying it waits for the asynchronous commands still running.
class Dispatcher {
 public:
  /// Receives the result as JSON, or the error text: exactly once, on any thread.
  using Responder = std::function<void(Result<std::string>)>;

  explicit Dispatcher(AppHandle& app, std::span<const Command> commands = command_table(),
                      http::ServiceTimeLimits time_limits = {})
      : context_{.app = app, .service_time_limits = time_limits}, commands_(commands) {}

  /// Called on the event-loop thread only.
  void invoke_handler(std::string_view name, std::string args_json, const Responder& respond);

 private:
  CommandContext context_;
  std::span<const Command> commands_;
  std::list<std::future<void>> tasks_;
};

}  // namespace kivo
