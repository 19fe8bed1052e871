/*
 * Finds the command by name and answers through `respond`, either before returning (sync) or from
 * a thread of its own (async). Both ways go through `serve`, which parses the arguments and turns
 * exceptions into failures.
 */
#include "lib/dispatcher.h"

#include <algorithm>

namespace kivo {
namespace {

Failure unexpected_failure(const Command& command, std::string_view cause) {
  return fail("command `{}` failed unexpectedly: {}", command.name, cause);
}

Result<std::string> serve(const Command& command, CommandContext& context,
                          std::string_view args_json) {
  try {
    const auto args = json::parse(args_json);
    if (!args) return fail("invalid arguments of command `{}`: {}", command.name, args.error());
    return command.serve(context, *args);
  } catch (const std::exception& error) {
    // In an async task an exception that got past here would end up in a future whose result is
    // not read, and the page would get no answer.
    return unexpected_failure(command, error.what());
  } catch (...) {
    return unexpected_failure(command, "unknown error");
  }
}

// Polls without waiting. Only finished tasks may be dropped, because destroying a future from
// `std::async` blocks until its task ends.
bool has_finished(const std::future<void>& task) {
  return task.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

void Dispatcher::invoke_handler(std::string_view name, std::string args_json,
                                const Responder& respond) {
  const auto found = std::ranges::find(commands_, name, &Command::name);
  if (found == commands_.end()) return respond(fail("command `{}` not found", name));
  const Command& command = *found;
  if (command.mode == CommandMode::sync) return respond(serve(command, context_, args_json));

  // A thread each rather than a pool: a long reversal must never hold up a sign-in.
  tasks_.remove_if(has_finished);
  try {
    tasks_.push_back(
        std::async(std::launch::async, [this, &command, respond, args = std::move(args_json)] {
          respond(serve(command, context_, args));
        }));
  } catch (const std::system_error& error) {
    // Reached when no thread could be started.
    respond(unexpected_failure(command, error.what()));
  }
}

}  // namespace kivo
