#pragma once

#include <chrono>
#include <string>
#include <utility>

#include "platform/result.h"

namespace kivo {

/// An owned file descriptor.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int number) : number_(number) {}
  Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  ~Descriptor() { close(); }

  explicit operator bool() const { return number_ >= 0; }
  int number() const { return number_; }
  void close();

  /// Waits for the next bytes and appends them. False at the end of the data.
  Result<bool> read_some(std::string& into) const;
  /// Whether there is something to read, or the end, within that time.
  bool wait_readable(std::chrono::milliseconds within) const;
  Result<std::string> read_to_end() const;

 private:
  int number_ = -1;
};

}  // namespace kivo
