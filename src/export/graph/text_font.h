#pragma once

#include <string>

#include "document/document.h"
#include "platform/result.h"

namespace kivo {

/// The font file, as projects name it, that draws a text. drawtext cannot embolden, so bold text
/// fails in any font but the default one, which has a bold file.
Result<std::string> choose_text_font_file(const ClipLayout& layout);

}  // namespace kivo
