/*
 * Moves, closes and reads an owned file descriptor, with -1 standing for none. A read may block,
 * so a caller that must not wait for long asks wait_readable first; read_to_end repeats read_some
 * until that reports the end.
 */
#include "platform/descriptor.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include <poll.h>
#include <unistd.h>

#include "platform/system_error.h"

namespace kivo {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  std::swap(number_, other.number_);
  // After the swap this is the descriptor held before, closed now rather than when the other
  // object dies.
  other.close();
  return *this;
}

void Descriptor::close() {
  // The number is cleared as it is closed, so a second call does nothing and cannot close a number
  // that has been reused.
  if (number_ >= 0) ::close(std::exchange(number_, -1));
}

Result<bool> Descriptor::read_some(std::string& into) const {
  std::array<char, 65536> buffer;
  const ssize_t count = TEMP_FAILURE_RETRY(::read(number_, buffer.data(), buffer.size()));
  if (count < 0) return fail(system_error_text());
  into.append(buffer.data(), static_cast<std::size_t>(count));
  return count > 0;
}

bool Descriptor::wait_readable(std::chrono::milliseconds within) const {
  const auto deadline = std::chrono::steady_clock::now() + within;
  for (;;) {
    pollfd polled{number_, POLLIN, 0};
    // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning with a wait of zero.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const int ready = ::poll(&polled, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
    // An error other than an interruption also counts as readable, so that the read that follows
    // reports it.
    if (ready != 0 && !(ready < 0 && errno == EINTR)) return true;
    if (ready == 0 && left.count() <= 0) return false;
  }
}

Result<std::string> Descriptor::read_to_end() const {
  std::string bytes;
  for (;;) {
    const auto more = read_some(bytes);
    if (!more) return fail(more.error());
    if (!*more) return bytes;
  }
}

}  // namespace kivo
