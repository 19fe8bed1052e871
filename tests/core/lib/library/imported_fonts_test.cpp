/*
 * Checks importing, listing and deleting fonts in a sandboxed data folder, using a real font of
 * the system. An import copies the file into the `fonts` folder and adds an entry to the list; a
 * deletion takes the entry's id and removes both. The other tests cover files refused for their
 * name, content or size, which must leave no trace, and entries whose copy is missing or cannot be
 * deleted.
 */
#include "lib/library/imported_fonts.h"

#include <gmock/gmock.h>

#include "json/write.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

using testing::IsEmpty;
using testing::MatchesRegex;
using testing::StartsWith;

/// A real font's bytes: the one that the system draws for "Arial".
std::string a_font() {
  return must(read_file(must(installed_subtitle_font()).file));
}

TEST(ImportedFonts, AFontIsCopiedAndListedUntilItIsDeleted) {
  const Sandbox box;
  // The name tries several rules at once: outer spaces are trimmed, the inner dot stays, the
  // extension becomes lower case, and the space inside turns into an underscore in the copy's name
  // but not in the family.
  const std::string source = box.write(" My Font.v2 .TTF", a_font());
  const ImportedFontInfo font = must(import_font_file(source));
  EXPECT_THAT(font.id, MatchesRegex("font-[0-9]{13}"));
  EXPECT_EQ(font.family, "My Font.v2");
  EXPECT_EQ(font.file, box.data_dir() / "fonts" / (font.id + "-My_Font.v2.ttf"));
  EXPECT_EQ(contents(font.file), a_font());

  // An unknown id is no error and leaves the list as it was.
  must(delete_imported_font("unknown"));
  EXPECT_EQ(
      json::write(must(list_imported_fonts())),
      fmt::format(R"([{{"id":"{}","family":"My Font.v2","file":"{}"}}])", font.id, font.file));

  must(delete_imported_font(font.id));
  EXPECT_THAT(must(list_imported_fonts()), IsEmpty());
  EXPECT_FALSE(path_exists(font.file));
  // Only the copy is deleted, not the file that the user chose.
  EXPECT_TRUE(path_exists(source));
}

TEST(ImportedFonts, RefusesAFileByItsName) {
  const Sandbox box;
  fs::create_directory(box / "folder.ttf");
  const std::string wrong_type = "Unsupported font type. Please choose .ttf, .otf, or .ttc";
  // ".ttf" counts as a name without an extension, while "font." has one that is just the dot and
  // so gets the other message. U+3000 is a wide space, so that name is blank once trimmed.
  const std::vector<std::pair<std::string, std::string>> cases{
      {box / "gone.ttf", "Selected font file does not exist"},
      {box / "folder.ttf", "Selected font file does not exist"},
      {box.write("font", ""), "Unsupported font file"},
      {box.write(".ttf", ""), "Unsupported font file"},
      {box.write("font.woff", ""), wrong_type},
      {box.write("font.", ""), wrong_type},
      {box.write(" \u3000.otf", ""), "Unable to determine font name"},
  };
  for (const auto& [path, error] : cases)
    EXPECT_EQ(error_of(import_font_file(path)), error) << path;
  // The folder is made only after the name has passed.
  EXPECT_FALSE(path_exists(box.data_dir() / "fonts"));
}

TEST(ImportedFonts, AFileThatIsNoFontOrLargerThanAnyIsRefusedBeforeItIsCopied) {
  const Sandbox box;
  const std::string font = a_font();
  std::string no_tables = font;
  // The font header takes 12 bytes and each table record 16, so this blanks the first 24 records
  // but keeps the signature and the file's length.
  no_tables.replace(12, 16 * 24, 16 * 24, '\0');
  const std::string huge = box / "huge.ttf";
  // The file still begins as a real font, so only its size can be at fault. 300 << 20 is
  // 314,572,800 bytes, shown as 314.6 MB.
  fs::resize_file(box.write("huge.ttf", font), std::uintmax_t{300} << 20);
  const auto not_a_font = [](const std::string& path) {
    return "Unsupported font file: " + path + " is not a TrueType or OpenType font";
  };
  // An empty error stands for the usual message with the case's own path. The collection's text
  // needs its length of 16 spelled out, or it would end at the first zero byte.
  const std::vector<std::pair<std::string, std::string>> cases{
      {box.write("text.ttf", "not a font at all"), ""},
      {box.write("empty.otf", ""), ""},
      {box.write("cut.ttf", font.substr(0, 300)), ""},
      {box.write("no tables.ttf", no_tables), ""},
      {box.write("collection.ttc", std::string("ttcf\0\1\0\0\0\0\0\1\x7f\0\0\0", 16) + font), ""},
      {huge, "Unsupported font file: " + huge + " is 314.6 MB, larger than any font"},
  };
  for (const auto& [path, error] : cases) {
    EXPECT_EQ(error_of(import_font_file(path)), error.empty() ? not_a_font(path) : error) << path;
  }
  EXPECT_FALSE(path_exists(box.data_dir() / "fonts"));
  EXPECT_THAT(must(list_imported_fonts()), IsEmpty());
}

TEST(ImportedFonts, AnEntryGoesEvenWhenItsCopyIsGoneOrWillNot) {
  const Sandbox box;
  // Entries can be arrays of id, family and file, in that order. The second one names the sandbox
  // folder itself, which cannot be deleted as a font file.
  box.write((box.data_dir() / "imported-fonts.json").string(),
            fmt::format(R"([["gone","A","/gone.ttf"],["stuck","B","{}"]])", box.path().string()));
  must(delete_imported_font("gone"));
  // The failure is reported, yet the entry has to be gone from the list afterwards.
  EXPECT_THAT(error_of(delete_imported_font("stuck")), StartsWith("Failed to delete font file: "));
  EXPECT_THAT(must(list_imported_fonts()), IsEmpty());
}

}  // namespace
}  // namespace kivo::test
