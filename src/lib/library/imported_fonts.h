#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "json/record.h"
#include "platform/result.h"

namespace kivo {

struct ImportedFontInfo {
  std::string id;
  /// From the file's name, not from the font's own name table.
  std::string family;
  /// Our copy in the data folder.
  std::string file;

  static constexpr auto json_record() {
    using R = ImportedFontInfo;
    return json::record("ImportedFontInfo", json::field("id", &R::id),
                        json::field("family", &R::family), json::field("file", &R::file));
  }
};

Result<std::vector<ImportedFontInfo>> list_imported_fonts();
Result<ImportedFontInfo> import_font_file(std::string_view source_path);
Result<void> delete_imported_font(std::string_view font_id);

}  // namespace kivo
