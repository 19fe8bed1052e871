#pragma once

#include <functional>
#include <mutex>

#include "utils/app_handle.h"

namespace kivo::shell {

class Bridge;

/// The way from any thread to the page. It outlives the window; what is sent later is dropped.
class PageLink : public AppHandle {
 public:
  void connect(Bridge* bridge);

  /// Runs `delivery` on the event-loop thread, in the order of posting.
  void post(std::function<void(Bridge&)> delivery);

  void request_exit(int exit_code) override;

 private:
  void emit_json(std::string_view event, std::string payload_json) override;

  std::mutex mutex_;
  Bridge* bridge_ = nullptr;
};

}  // namespace kivo::shell
