#pragma once

#include "platform/files.h"

namespace kivo {

/// The file's content unchanged, which must be valid UTF-8.
Result<std::string> read_text_file(const fs::path& path);

}  // namespace kivo
