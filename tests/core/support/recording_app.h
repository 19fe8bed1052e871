#pragma once

#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <vector>

#include "utils/app_handle.h"
#include "utils/http.h"

namespace kivo::test {

struct Event {
  std::string name;
  /// Compact JSON.
  std::string payload;
};

/// An application that remembers what it was asked.
class RecordingApp : public AppHandle {
 public:
  explicit RecordingApp(http::ServiceTimeLimits time_limits = {}) : time_limits_(time_limits) {}

  std::vector<Event> events() const;
  std::vector<std::string> event_names() const;
  std::optional<int> exit_code() const;

  /// The first event with one of these names, once there is one; throws after two minutes.
  Event wait_for(std::initializer_list<std::string_view> names) const;

  /// Calls a command of the real table as the page would, and waits for its answer.
  Result<std::string> invoke(std::string_view command, std::string args_json = "{}");

  void request_exit(int exit_code) override;

 private:
  void emit_json(std::string_view event, std::string payload_json) override;

  http::ServiceTimeLimits time_limits_;
  mutable std::mutex mutex_;
  mutable std::condition_variable emitted_;
  std::vector<Event> events_;
  std::optional<int> exit_code_;
};

}  // namespace kivo::test
