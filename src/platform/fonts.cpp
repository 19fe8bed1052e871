#include "platform/fonts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include <fontconfig/fontconfig.h>

#include "platform/owned.h"

namespace kivo {
namespace {

// The first face of the Noto collections is the "JP" one; it covers Chinese and Korean too.
constexpr std::array stand_in_families{"Microsoft YaHei", "Noto Sans CJK JP", "Source Han Sans"};

std::string text_property(const FcPattern* font, const char* name) {
  FcChar8* text = nullptr;
  if (FcPatternGetString(font, name, 0, &text) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(text);
}

std::optional<FontFace> find_first_face(const char* family, int weight) {
  const Owned<FcPattern> wanted(
      FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, FC_WEIGHT, FcTypeInteger, weight,
                     FC_INDEX, FcTypeInteger, 0, nullptr),
      FcPatternDestroy);
  const Owned<FcObjectSet> properties(FcObjectSetBuild(FC_FILE, FC_POSTSCRIPT_NAME, nullptr),
                                      FcObjectSetDestroy);
  const Owned<FcFontSet> found(FcFontList(nullptr, wanted.get(), properties.get()),
                               FcFontSetDestroy);
  if (!found || found->nfont == 0) return std::nullopt;
  return FontFace{text_property(found->fonts[0], FC_FILE),
                  text_property(found->fonts[0], FC_POSTSCRIPT_NAME)};
}

Result<InstalledFont> find_default_font() {
  for (const char* family : stand_in_families) {
    const auto regular = find_first_face(family, FC_WEIGHT_REGULAR);
    const auto bold = find_first_face(family, FC_WEIGHT_BOLD);
    if (regular && bold) return InstalledFont{family, *regular, *bold};
  }
  return fail("The default font is not installed. Please install Noto Sans CJK.");
}

bool same_windows_path(std::string_view left, std::string_view right) {
  const auto fold = [](unsigned char c) { return c == '\\' ? '/' : std::tolower(c); };
  return std::ranges::equal(left, right, {}, fold, fold);
}

}  // namespace

Result<InstalledFont> installed_default_font() {
  // Found once, so that the preview and every export of a run agree.
  static const Result<InstalledFont> font = find_default_font();
  return font;
}

Result<std::filesystem::path> resolve_font_file(std::string_view stored_path) {
  const bool bold = same_windows_path(stored_path, default_bold_font_file);
  if (!bold && !same_windows_path(stored_path, default_font_file)) return stored_path;
  const auto font = installed_default_font();
  if (!font) return fail(font.error());
  return bold ? font->bold.file : font->regular.file;
}

}  // namespace kivo
