/*
 * Stands in for the application: it stores emitted events and the requested exit code for tests to
 * inspect. invoke sends a command through a Dispatcher with this object as its application, so the
 * command's events land here. Events may come from other threads, so one mutex guards the stored
 * state, and emitted_ wakes those in wait_for.
 */
#include "support/recording_app.h"

#include <algorithm>
#include <stdexcept>

#include "lib/dispatcher.h"

namespace kivo::test {

std::vector<Event> RecordingApp::events() const {
  const std::scoped_lock lock(mutex_);
  return events_;
}

std::vector<std::string> RecordingApp::event_names() const {
  std::vector<std::string> names;
  for (const Event& event : events()) names.push_back(event.name);
  return names;
}

std::optional<int> RecordingApp::exit_code() const {
  const std::scoped_lock lock(mutex_);
  return exit_code_;
}

Event RecordingApp::wait_for(std::initializer_list<std::string_view> names) const {
  // Call only with the lock held. It finds the earliest event that has any of the names, whatever
  // the order of `names`.
  const auto first_match = [&] {
    return std::ranges::find_first_of(events_, names, {}, &Event::name);
  };
  std::unique_lock lock(mutex_);
  // The condition is checked before sleeping, so an event that came before the call counts too.
  if (!emitted_.wait_for(lock, std::chrono::minutes(2),
                         [&] { return first_match() != events_.end(); })) {
    throw std::runtime_error(fmt::format("no {} event arrived", *names.begin()));
  }
  return *first_match();
}

Result<std::string> RecordingApp::invoke(std::string_view command, std::string args_json) {
  Result<std::string> answer;
  // The callback writes to a local variable, so the answer has to be given before this statement
  // ends.
  Dispatcher(*this, command_table(), time_limits_)
      .invoke_handler(command, std::move(args_json),
                      [&](Result<std::string> given) { answer = std::move(given); });
  return answer;
}

void RecordingApp::request_exit(int exit_code) {
  const std::scoped_lock lock(mutex_);
  exit_code_ = exit_code;
}

void RecordingApp::emit_json(std::string_view event, std::string payload_json) {
  const std::scoped_lock lock(mutex_);
  events_.push_back({std::string(event), std::move(payload_json)});
  emitted_.notify_all();
}

}  // namespace kivo::test
