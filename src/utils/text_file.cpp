/*
 * Passes a file's bytes or its read error through, failing only bytes that aren't valid UTF-8.
 */
#include "utils/text_file.h"

#include "utils/text.h"

namespace kivo {

Result<std::string> read_text_file(const fs::path& path) {
  auto bytes = read_file(path);
  if (bytes && !is_valid_utf8(*bytes)) return fail("stream did not contain valid UTF-8");
  return bytes;
}

}  // namespace kivo
