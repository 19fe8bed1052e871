/*
 * Settles the font file from the layout alone: a blank path becomes the default, and only bold
 * text goes on to the check of family and file.
 */
#include "export/graph/text_font.h"

#include <string_view>

#include "platform/fonts.h"
#include "utils/text.h"

namespace kivo {
namespace {

bool is_default_font(std::string_view family, std::string_view path) {
  // Lowered and with forward slashes, C:\Fonts\MSYH.TTC ends with /msyh.ttc; a bare msyh.ttc, with
  // no folder, does not.
  const std::string file = replace_all(to_ascii_lower(path), "\\", "/");
  return file.ends_with("/msyh.ttc") || file.ends_with("/msyhbd.ttc") ||
         to_ascii_lower(trim(family)) == to_ascii_lower(default_font_family);
}

}  // namespace

Result<std::string> choose_text_font_file(const ClipLayout& layout) {
  std::string path(trim(layout.font_file.value_or("")));
  if (path.empty()) path = default_font_file;
  // Any case of "bold" counts, but a weight such as "700" keeps the path as it is.
  if (to_ascii_lower(layout.font_weight.value_or("")) != "bold") return path;

  const std::string family = layout.font_family.value_or("");
  if (is_default_font(family, path)) return std::string(default_bold_font_file);
  return fail("Bold export requires a real bold font file. family='{}', file='{}'", family, path);
}

}  // namespace kivo
