#include "platform/fonts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>

#include <fontconfig/fontconfig.h>

#include "platform/files.h"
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
  const Owned<FcObjectSet> properties(
      FcObjectSetBuild(FC_FILE, FC_POSTSCRIPT_NAME, FC_FAMILY, nullptr), FcObjectSetDestroy);
  const Owned<FcFontSet> found(FcFontList(nullptr, wanted.get(), properties.get()),
                               FcFontSetDestroy);
  if (!found || found->nfont == 0) return std::nullopt;
  return FontFace{text_property(found->fonts[0], FC_FILE),
                  text_property(found->fonts[0], FC_POSTSCRIPT_NAME),
                  text_property(found->fonts[0], FC_FAMILY)};
}

/// The face that the system's rules choose for a family, whatever it is called.
Result<FontFace> match_face(const char* family) {
  const Owned<FcPattern> wanted(
      FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, FC_WEIGHT, FcTypeInteger,
                     FC_WEIGHT_REGULAR, FC_SLANT, FcTypeInteger, FC_SLANT_ROMAN, nullptr),
      FcPatternDestroy);
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  const Owned<FcPattern> found(FcFontMatch(nullptr, wanted.get(), &result), FcPatternDestroy);
  if (!found) return fail("No font is installed for {}.", family);
  return FontFace{text_property(found.get(), FC_FILE),
                  text_property(found.get(), FC_POSTSCRIPT_NAME),
                  text_property(found.get(), FC_FAMILY)};
}

/// A big-endian number; 0 for one that would lie beyond the end of a damaged file.
std::uint32_t read_be(std::string_view bytes, std::size_t at, std::size_t size) {
  if (at > bytes.size() || bytes.size() - at < size) return 0;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

double read_signed16(std::string_view bytes, std::size_t at) {
  return static_cast<std::int16_t>(read_be(bytes, at, 2));
}

/// The offset of each table that the metrics need, 0 for one that is missing.
struct MetricTables {
  std::size_t head = 0;
  std::size_t hhea = 0;
  std::size_t os2 = 0;
};

MetricTables find_tables(std::string_view font) {
  std::size_t directory = 0;
  if (font.starts_with("ttcf")) directory = read_be(font, 12, 4);
  MetricTables tables;
  const std::uint32_t count = read_be(font, directory + 4, 2);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t record = directory + 12 + 16 * std::size_t{i};
    if (record + 16 > font.size()) break;
    const std::string_view tag = font.substr(record, 4);
    const std::size_t offset = read_be(font, record + 8, 4);
    if (tag == "head") tables.head = offset;
    if (tag == "hhea") tables.hhea = offset;
    if (tag == "OS/2") tables.os2 = offset;
  }
  return tables;
}

/// Chromium takes the horizontal header's figures unless the font asks for its typographic ones,
/// and libass sizes a font by its Windows figures.
std::optional<FontMetrics> metrics_of(std::string_view font) {
  const MetricTables tables = find_tables(font);
  const double em = read_be(font, tables.head + 18, 2);
  if (tables.head == 0 || tables.hhea == 0 || em == 0) return std::nullopt;
  double ascent = read_signed16(font, tables.hhea + 4);
  double descent = -read_signed16(font, tables.hhea + 6);
  double cell_ascent = ascent;
  double cell_descent = descent;
  if (tables.os2 != 0) {
    constexpr std::uint32_t use_typographic_metrics = 1U << 7;
    const double typo_ascent = read_signed16(font, tables.os2 + 68);
    const double typo_descent = -read_signed16(font, tables.os2 + 70);
    if ((read_be(font, tables.os2 + 62, 2) & use_typographic_metrics) != 0 ||
        (ascent == 0 && descent == 0)) {
      ascent = typo_ascent;
      descent = typo_descent;
    }
    if (read_be(font, tables.os2 + 74, 2) + read_be(font, tables.os2 + 76, 2) > 0) {
      cell_ascent = read_be(font, tables.os2 + 74, 2);
      cell_descent = read_be(font, tables.os2 + 76, 2);
    }
  }
  return FontMetrics{ascent / em, descent / em, cell_ascent / em, cell_descent / em};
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

Result<FontFace> installed_subtitle_font() {
  static const Result<FontFace> font = match_face("Arial");
  return font;
}

Result<FontMetrics> read_font_metrics(const std::filesystem::path& file) {
  const auto font = read_file(file);
  if (!font) return fail(font.error());
  const auto metrics = metrics_of(*font);
  if (!metrics) return fail("Not an OpenType font: {}", file.string());
  return *metrics;
}

Result<std::filesystem::path> resolve_font_file(std::string_view stored_path) {
  const bool bold = same_windows_path(stored_path, default_bold_font_file);
  if (!bold && !same_windows_path(stored_path, default_font_file)) return stored_path;
  const auto font = installed_default_font();
  if (!font) return fail(font.error());
  return bold ? font->bold.file : font->regular.file;
}

}  // namespace kivo
