/*
 * Keeps the user's fonts as copies in the data folder, together with a JSON list that describes
 * them. Importing checks and copies the font before listing it; deleting takes it off the list
 * before removing the copy. Each change reads the whole list and writes it back without a lock,
 * which relies on the command table running these functions as sync, one after another on the
 * event-loop thread.
 */
#include "lib/library/imported_fonts.h"

#include "lib/library/list_file.h"
#include "platform/fonts.h"
#include "utils/clock.h"
#include "utils/folders.h"
#include "utils/text.h"

namespace kivo {
namespace {

constexpr ListFile<ImportedFontInfo> fonts_file{imported_fonts_path, "imported fonts",
                                                "imported fonts file"};

/// Judges the font by its file name alone and copies it into the data folder.
Result<ImportedFontInfo> copy_font(const fs::path& source) {
  if (!is_plain_file(source)) return fail("Selected font file does not exist");
  const std::string extension = to_ascii_lower(source.extension().string());
  if (extension.empty()) return fail("Unsupported font file");
  if (extension != ".ttf" && extension != ".otf" && extension != ".ttc") {
    return fail("Unsupported font type. Please choose .ttf, .otf, or .ttc");
  }
  ImportedFontInfo font{.id = fmt::format("font-{}", now_ms()),
                        .family = std::string(trim(source.stem().string()))};
  if (font.family.empty()) return fail("Unable to determine font name");
  // Before anything is copied: a name is no proof, and a file that is no font would be listed and
  // copied whole, however large.
  if (const auto usable = check_font_file(source); !usable) {
    return fail("Unsupported font file: {}", usable.error());
  }

  const auto folder = data_subfolder("fonts");
  if (!folder) return fail(folder.error());
  // At clock value 1234, "My Font.TTF" gets the id "font-1234" and the family "My Font", and
  // `fit_file_name` is given "font-1234-My_Font" and ".ttf".
  font.file =
      *folder / fit_file_name(font.id + "-" + replace_all(font.family, " ", "_"), extension);
  const auto copied = copy_file_safely(source, font.file);
  if (!copied) return fail("Failed to copy font file: {}", copied.error());
  return font;
}

}  // namespace

Result<std::vector<ImportedFontInfo>> list_imported_fonts() {
  return fonts_file.load();
}

Result<ImportedFontInfo> import_font_file(std::string_view source_path) {
  // Copied first, so that an entry is saved only for a copy that was made.
  auto font = copy_font(source_path);
  if (!font) return font;
  auto fonts = list_imported_fonts();
  if (!fonts) return fail(fonts.error());
  fonts->push_back(*font);
  if (const auto saved = fonts_file.save(*fonts); !saved) return fail(saved.error());
  return font;
}

Result<void> delete_imported_font(std::string_view font_id) {
  auto fonts = list_imported_fonts();
  if (!fonts) return fail(fonts.error());
  // Noted before the entry that holds the path is erased.
  std::string copy;
  for (const ImportedFontInfo& font : *fonts) {
    if (font.id == font_id) copy = font.file;
  }
  std::erase_if(*fonts, [&](const ImportedFontInfo& font) { return font.id == font_id; });
  // Saved before the copy is deleted: if saving fails, the font file is still there for the entry
  // that names it.
  if (auto saved = fonts_file.save(*fonts); !saved) return saved;

  // A copy that is already gone counts as deleted.
  if (!path_exists(copy)) return {};
  const auto removed = remove_file(copy);
  if (!removed) return fail("Failed to delete font file: {}", removed.error());
  return {};
}

}  // namespace kivo
