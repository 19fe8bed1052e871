/*
 * Finds installed faces through fontconfig and reads metrics and advance widths straight from the
 * binary tables of a font file. Lookups for the default and the subtitle font run once and are
 * kept for the whole run, failures included. File reads all pass through read_font_tables, which
 * refuses a damaged file before metrics_of or advances_of computes anything from its tables.
 * Numbers are fetched with read_be, whose 0 for anything out of range lets the parsers follow
 * offsets taken from the file. Resolving a stored path joins the two sides: a default path is
 * swapped for the installed font's file.
 */
#include "platform/fonts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include <fontconfig/fontconfig.h>

#include "platform/files.h"
#include "platform/owned.h"

namespace kivo {
namespace {

// The first face of the Noto collections is the "JP" one; it covers Chinese and Korean too.
constexpr std::array stand_in_families{"Microsoft YaHei", "Noto Sans CJK JP", "Source Han Sans"};

// The string that fontconfig hands out belongs to the pattern, so it is copied before the pattern
// is destroyed. A missing property gives an empty string.
std::string text_property(const FcPattern* font, const char* name) {
  FcChar8* text = nullptr;
  if (FcPatternGetString(font, name, 0, &text) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(text);
}

// Lists installed fonts without substitution, so a family that is not there gives nullopt, where
// match_face would settle for another one. Index 0 keeps to the first face of a collection.
std::optional<FontFace> find_first_face(const char* family, int weight) {
  const Owned<FcPattern> wanted(
      FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, FC_WEIGHT, FcTypeInteger, weight,
                     FC_INDEX, FcTypeInteger, 0, nullptr),
      FcPatternDestroy);
  // The listed patterns carry these properties only; reading any other from them would give an
  // empty string.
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
  // Both substitutions must come before the match: FcFontMatch expects a pattern that the
  // configured rules and then the defaults have completed.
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
  // Compared by subtraction, so that a huge `at` cannot wrap around. With 12 bytes, at 10 and size
  // 4, only 2 are left and the result is 0.
  if (at > bytes.size() || bytes.size() - at < size) return 0;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // Without the cast, a byte from 0x80 up could be sign-extended and overwrite the higher bits.
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// Reads two's complement: the bytes FF 38 are 65336 unsigned and come out as -200.
double read_signed16(std::string_view bytes, std::size_t at) {
  return static_cast<std::int16_t>(read_be(bytes, at, 2));
}

/// Far beyond any font that is made, collections of every script included; a larger file is no
/// font, and reading it would only fill the memory.
constexpr std::uint64_t largest_font_bytes = 256ULL << 20;
// Keeps the directory read to 4096 bytes at most, 16 for each table.
constexpr std::uint32_t most_tables = 256;

/// What the checks and the metrics read of a font file: its table directory and three tables,
/// and for the advances two more, never the rest, which holds the glyphs.
struct FontTables {
  // The first three hold at most 96 bytes each, and os2 is empty for a font without that table.
  // The last two stay empty unless the advances are asked for.
  std::string head;
  std::string hhea;
  std::string os2;
  std::string cmap;
  std::string hmtx;
};

/// Far beyond the character map and the metrics of any font, CJK collections included.
constexpr std::uint64_t largest_advance_table = 16ULL << 20;

/// The tables that a font must have to be drawn at all.
constexpr std::array required_tables{"cmap", "head", "hhea", "hmtx", "maxp"};

Result<FontTables> read_font_tables(const std::filesystem::path& path, bool with_advances = false) {
  const auto file = open_plain_file(path);
  if (!file) return fail(file.error());
  // An unknown size counts as 0, so the bounds check on the tables then refuses the file.
  const auto size = size_in_bytes(path).value_or(0);
  if (size > largest_font_bytes) {
    return fail("{} is {:.1f} MB, larger than any font", path.string(),
                static_cast<double>(size) / 1e6);
  }
  const auto not_a_font = [&] {
    return fail("{} is not a TrueType or OpenType font", path.string());
  };
  // For a collection these 16 bytes reach through the offset of its first face, the only one that
  // is read. Any other font has its directory at 0.
  const auto header = read_at(*file, 0, 16);
  if (!header) return fail(header.error());
  std::uint64_t directory = 0;
  if (header->starts_with("ttcf")) {
    if (read_be(*header, 8, 4) == 0) return not_a_font();
    directory = read_be(*header, 12, 4);
  }
  const auto top = read_at(*file, directory, 12);
  if (!top) return fail(top.error());
  const std::uint32_t version = read_be(*top, 0, 4);
  const bool known = version == 0x00010000 || top->starts_with("OTTO") || top->starts_with("true");
  const std::uint32_t count = read_be(*top, 4, 2);
  if (top->size() < 12 || !known || count == 0 || count > most_tables) return not_a_font();

  const auto records = read_at(*file, directory + 12, 16 * std::size_t{count});
  if (!records) return fail(records.error());
  if (records->size() < 16 * std::size_t{count}) return not_a_font();
  std::map<std::string, std::pair<std::uint64_t, std::uint64_t>, std::less<>> tables;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t record = 16 * std::size_t{i};
    // Held in 64 bits because the sum of two 32-bit values can wrap: 0xFFFFFFF0 + 0x20 would
    // become 0x10 and pass the check.
    const std::uint64_t offset = read_be(*records, record + 8, 4);
    const std::uint64_t length = read_be(*records, record + 12, 4);
    if (offset + length > size) return not_a_font();
    // Offsets count from the start of the file, in a collection too, so they are used without
    // adding `directory`. Of two records with the same tag the first one stays.
    tables.emplace(records->substr(record, 4), std::pair(offset, length));
  }
  for (const char* tag : required_tables) {
    if (!tables.contains(tag)) return not_a_font();
  }
  // An absent table is an empty string and no failure; of those asked for here, only OS/2 can be
  // absent after the check above. A longer table is cut at `most`.
  const auto table = [&](std::string_view tag, std::size_t most) -> Result<std::string> {
    const auto found = tables.find(tag);
    if (found == tables.end()) return std::string();
    return read_at(*file, found->second.first, std::min<std::uint64_t>(found->second.second, most));
  };
  FontTables read;
  for (auto [into, tag] : {std::pair(&read.head, "head"), std::pair(&read.hhea, "hhea"),
                           std::pair(&read.os2, "OS/2")}) {
    // 96 bytes cover every field used later; the furthest ends at byte 78 of OS/2.
    auto bytes = table(tag, 96);
    if (!bytes) return fail(bytes.error());
    *into = std::move(*bytes);
  }
  for (auto [into, tag] : {std::pair(&read.cmap, "cmap"), std::pair(&read.hmtx, "hmtx")}) {
    if (!with_advances) break;
    auto bytes = table(tag, largest_advance_table);
    if (!bytes) return fail(bytes.error());
    *into = std::move(*bytes);
  }
  constexpr std::uint32_t head_magic = 0x5F0F3CF5;
  // Units per em, the divisor of every figure later on; the range check below rules out a division
  // by zero.
  const std::uint32_t em = read_be(read.head, 18, 2);
  if (read_be(read.head, 12, 4) != head_magic || em < 16 || em > 16384 || read.hhea.size() < 8) {
    return not_a_font();
  }
  return read;
}

/// Chromium takes the horizontal header's figures unless the font asks for its typographic ones,
/// and libass sizes a font by its Windows figures.
FontMetrics metrics_of(const FontTables& tables) {
  const double em = read_be(tables.head, 18, 2);
  double ascent = read_signed16(tables.hhea, 4);
  // The header stores the descent as a negative number, so -288 becomes 288. The Windows descent
  // further down is already positive and keeps its sign.
  double descent = -read_signed16(tables.hhea, 6);
  // Taken before the typographic figures can replace the others, so the cell falls back to the
  // horizontal header alone.
  double cell_ascent = ascent;
  double cell_descent = descent;
  if (!tables.os2.empty()) {
    constexpr std::uint32_t use_typographic_metrics = 1U << 7;
    const double typo_ascent = read_signed16(tables.os2, 68);
    const double typo_descent = -read_signed16(tables.os2, 70);
    if ((read_be(tables.os2, 62, 2) & use_typographic_metrics) != 0 ||
        (ascent == 0 && descent == 0)) {
      ascent = typo_ascent;
      descent = typo_descent;
    }
    // When both Windows figures are 0, the cell keeps the header's.
    if (read_be(tables.os2, 74, 2) + read_be(tables.os2, 76, 2) > 0) {
      cell_ascent = read_be(tables.os2, 74, 2);
      cell_descent = read_be(tables.os2, 76, 2);
    }
  }
  return FontMetrics{ascent / em, descent / em, cell_ascent / em, cell_descent / em};
}

/// Every character of the map, with its glyph; the Unicode subtables only, the full one first.
std::map<char32_t, std::uint32_t> glyphs_of(std::string_view cmap) {
  constexpr char32_t last_character = 0x10FFFF;
  std::map<char32_t, std::uint32_t> glyphs;
  std::size_t best = 0;
  int best_rank = 0;
  for (std::uint32_t i = 0, count = read_be(cmap, 2, 2); i < count; ++i) {
    const std::size_t record = 4 + 8 * std::size_t{i};
    const std::uint32_t platform = read_be(cmap, record, 2);
    const std::uint32_t encoding = read_be(cmap, record + 2, 2);
    const std::size_t at = read_be(cmap, record + 4, 4);
    const std::uint32_t format = read_be(cmap, at, 2);
    const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    // Format 12 beats format 4, and whatever cannot be parsed here ranks 0. Only a higher rank
    // replaces the choice, so the first of equals wins; with none, the result is an empty map.
    const int rank = !unicode ? 0 : format == 12 ? 2 : format == 4 ? 1 : 0;
    if (rank > best_rank) std::tie(best, best_rank) = std::pair(at, rank);
  }
  // A damaged map could name the same characters over and over.
  std::size_t visited = 0;
  constexpr std::size_t most_visits = 2 * (last_character + 1);
  if (best_rank == 2) {
    for (std::uint32_t g = 0, groups = read_be(cmap, best + 12, 4); g < groups; ++g) {
      const std::size_t group = best + 16 + 12 * std::size_t{g};
      // The group count comes from the file and may be far too large, so the end of the table
      // stops the loop.
      if (group + 12 > cmap.size()) break;
      const char32_t first = read_be(cmap, group, 4);
      const char32_t last = std::min<char32_t>(read_be(cmap, group + 4, 4), last_character);
      const std::uint32_t glyph = read_be(cmap, group + 8, 4);
      for (char32_t c = first; c <= last && visited < most_visits; ++c, ++visited) {
        // Glyphs run on with the characters: a group from 0x41 with glyph 36 gives 0x43 glyph 38.
        // Where groups overlap, the first entry stays.
        glyphs.emplace(c, glyph + (c - first));
      }
    }
  } else if (best_rank == 1) {
    // The field holds twice the number of segments. Four parallel arrays follow, with 2 bytes of
    // padding after the first: for 3 segments they start 14, 22, 28 and 34 bytes into the
    // subtable.
    const std::size_t segments = read_be(cmap, best + 6, 2) / 2;
    const std::size_t ends = best + 14;
    const std::size_t starts = ends + 2 * segments + 2;
    const std::size_t deltas = starts + 2 * segments;
    const std::size_t range_offsets = deltas + 2 * segments;
    for (std::size_t s = 0; s < segments; ++s) {
      const std::uint32_t first = read_be(cmap, starts + 2 * s, 2);
      const std::uint32_t last = read_be(cmap, ends + 2 * s, 2);
      const std::uint32_t delta = read_be(cmap, deltas + 2 * s, 2);
      const std::size_t range_offset_at = range_offsets + 2 * s;
      const std::uint32_t range_offset = read_be(cmap, range_offset_at, 2);
      // 0xFFFF only marks the closing segment and is no character.
      for (std::uint32_t c = first; c <= last && c != 0xFFFF && visited < most_visits;
           ++c, ++visited) {
        std::uint32_t glyph = c;
        if (range_offset != 0) {
          // The offset counts from its own entry, not from the start of the table: an entry at 34
          // with offset 6 puts the third character's glyph at 34 + 6 + 4 = 44. A 0 there means no
          // glyph and must be skipped before the delta is added.
          glyph = read_be(cmap, range_offset_at + range_offset + 2 * (c - first), 2);
          if (glyph == 0) continue;
        }
        // The sum wraps at 16 bits, which is how a delta goes downwards: 65 + 65508 = 65573
        // becomes glyph 37.
        glyphs.emplace(c, (glyph + delta) & 0xFFFF);
      }
    }
  }
  return glyphs;
}

// Needs tables read with advances; otherwise the character map is empty and so is the result.
FontAdvances advances_of(const FontTables& tables) {
  const double em = read_be(tables.head, 18, 2);
  const std::uint32_t metrics = read_be(tables.hhea, 34, 2);
  std::unordered_map<char32_t, double> ems;
  for (const auto& [c, glyph] : glyphs_of(tables.cmap)) {
    // Glyphs past the last full entry share its advance, as in monospaced fonts: with 3 entries,
    // glyph 10 uses entry 2, at byte 8.
    const std::uint32_t entry = std::min(glyph, metrics == 0 ? 0 : metrics - 1);
    // A character whose advance lies beyond the table is left out, so that it counts as unknown
    // and not as 0 wide.
    if (metrics == 0 || 4 * std::size_t{entry} + 2 > tables.hmtx.size()) continue;
    ems.emplace(c, read_be(tables.hmtx, 4 * std::size_t{entry}, 2) / em);
  }
  return FontAdvances(std::move(ems));
}

// Takes the first family that has both weights; one with a regular face alone is passed over, so
// the two never come from different families.
Result<InstalledFont> find_default_font() {
  for (const char* family : stand_in_families) {
    const auto regular = find_first_face(family, FC_WEIGHT_REGULAR);
    const auto bold = find_first_face(family, FC_WEIGHT_BOLD);
    if (regular && bold) return InstalledFont{family, *regular, *bold};
  }
  return fail("The default font is not installed. Please install Noto Sans CJK.");
}

// Ignores case and the kind of slash: "C:\Fonts\A.ttf" equals "c:/fonts/a.TTF". The unsigned
// parameter matters, since std::tolower is undefined for negative values.
bool same_windows_path(std::string_view left, std::string_view right) {
  const auto fold = [](unsigned char c) { return c == '\\' ? '/' : std::tolower(c); };
  return std::ranges::equal(left, right, {}, fold, fold);
}

}  // namespace

// A failure is kept as well, so a font installed while the program runs is found only after a
// restart.
Result<InstalledFont> installed_default_font() {
  // Found once, so that the preview and every export of a run agree.
  static const Result<InstalledFont> font = find_default_font();
  return font;
}

// May name a different family than Arial, since match_face accepts the system's substitute.
Result<FontFace> installed_subtitle_font() {
  static const Result<FontFace> font = match_face("Arial");
  return font;
}

Result<void> check_font_file(const std::filesystem::path& file) {
  const auto tables = read_font_tables(file);
  if (!tables) return fail(tables.error());
  return {};
}

Result<FontMetrics> read_font_metrics(const std::filesystem::path& file) {
  return read_font_tables(file).map(metrics_of);
}

// Passing true loads the character map and the advances, which the other two readers leave out.
Result<FontAdvances> read_font_advances(const std::filesystem::path& file) {
  return read_font_tables(file, true).map(advances_of);
}

// nullopt means that no width is known, which differs from a width of 0.
std::optional<double> FontAdvances::of(char32_t c) const {
  const auto found = ems_.find(c);
  if (found == ems_.end()) return std::nullopt;
  return found->second;
}

Result<std::filesystem::path> resolve_font_file(std::string_view stored_path) {
  const bool bold = same_windows_path(stored_path, default_bold_font_file);
  if (!bold && !same_windows_path(stored_path, default_font_file)) return stored_path;
  const auto font = installed_default_font();
  if (!font) return fail(font.error());
  return bold ? font->bold.file : font->regular.file;
}

}  // namespace kivo
