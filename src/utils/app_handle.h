#pragma once

#include <string>
#include <string_view>

#include "json/write.h"

namespace kivo {

/// What commands may ask of the running application. Usable from any thread, for as long as the
/// process lives; events reach the page in the order in which they were emitted.
class AppHandle {
 public:
  virtual ~AppHandle() = default;

  template <class Payload = std::nullptr_t>
  void emit(std::string_view event, const Payload& payload = nullptr) {
    emit_json(event, json::write(payload));
  }

  /// Ends the event loop, and with it the process, after the current command has been answered.
  virtual void request_exit(int exit_code) = 0;

 private:
  virtual void emit_json(std::string_view event, std::string payload_json) = 0;
};

}  // namespace kivo
