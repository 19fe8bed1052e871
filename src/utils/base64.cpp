#include "utils/base64.h"

#include <cstdint>

namespace kivo {

Result<std::string> decode_base64(std::string_view text) {
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::string_view symbols = text.substr(0, text.find_last_not_of('=') + 1);

  std::string bytes;
  std::uint32_t pending = 0;
  int pending_bits = 0;
  for (std::size_t offset = 0; offset < symbols.size(); ++offset) {
    const std::size_t value = alphabet.find(symbols[offset]);
    if (value == std::string_view::npos) {
      return fail("Invalid symbol {}, offset {}.", static_cast<std::uint8_t>(text[offset]), offset);
    }
    pending = pending << 6 | value;
    pending_bits += 6;
    if (pending_bits < 8) continue;
    pending_bits -= 8;
    bytes += static_cast<char>(pending >> pending_bits);
    pending &= (1U << pending_bits) - 1;
  }

  if (symbols.size() % 4 == 1) return fail("Invalid input length: {}", symbols.size());
  if (text.size() != (symbols.size() + 3) / 4 * 4) return fail("Invalid padding");
  if (pending != 0) {
    return fail("Invalid last symbol {}, offset {}.", static_cast<std::uint8_t>(symbols.back()),
                symbols.size() - 1);
  }
  return bytes;
}

}  // namespace kivo
