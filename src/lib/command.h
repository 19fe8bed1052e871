#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"

namespace kivo {

struct CommandContext;

enum class CommandMode {
  /// Runs to its end on the event-loop thread.
  sync,
  /// Runs on a worker; any number may run at once.
  async,
};

struct Command {
  std::string_view name;
  CommandMode mode;
  /// Reads the arguments, runs the body and gives its result as compact JSON.
  std::function<Result<std::string>(CommandContext& context, const json::Value& args)> serve;
};

/// Every command that the page can call.
std::span<const Command> command_table();

}  // namespace kivo
