#include "utils/log.h"

#include <cstdio>
#include <string>

namespace kivo {

void log_line(std::string_view text) {
  const std::string line = std::string(text) + '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace kivo
