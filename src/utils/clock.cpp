#include "utils/clock.h"

#include <algorithm>
#include <chrono>

namespace kivo {

std::uint64_t now_ms() {
  using namespace std::chrono;
  const auto elapsed = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
  return std::max<milliseconds::rep>(elapsed.count(), 0);
}

}  // namespace kivo
