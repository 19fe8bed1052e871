#pragma once

#include "platform/files.h"

namespace kivo {

/// Shows the file selected in the desktop's file manager. Opens just its folder when the file is
/// gone or the desktop cannot select it.
Result<void> reveal_in_file_manager(const fs::path& path);

}  // namespace kivo
