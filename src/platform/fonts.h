#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/result.h"

// Projects name the default font by its Windows family and files. Here one installed family stands
// in for it, always by the first face of its file, because that is the one FFmpeg draws with.

namespace kivo {

inline constexpr std::string_view default_font_family = "Microsoft YaHei";
inline constexpr std::string_view default_font_file = R"(C:\Windows\Fonts\msyh.ttc)";
inline constexpr std::string_view default_bold_font_file = "C:/Windows/Fonts/msyhbd.ttc";

struct FontFace {
  std::filesystem::path file;
  std::string postscript_name;
  std::string family;
};

struct InstalledFont {
  /// The name under which the system (and so a subtitle renderer) knows it.
  std::string family;
  FontFace regular;
  FontFace bold;
};

Result<InstalledFont> installed_default_font();

/// What the system draws for "Arial", the subtitles' font, in the preview and in the export alike.
Result<FontFace> installed_subtitle_font();

/// How far a font's lines reach above and below the baseline, in ems, as the page lays them out.
struct FontMetrics {
  double ascent = 0;
  double descent = 0;
  /// The Windows figures, by which libass sizes a font and sets its lines.
  double cell_ascent = 0;
  double cell_descent = 0;
};

/// How far each character of a font moves the pen, in ems, as set without kerning.
class FontAdvances {
 public:
  FontAdvances() = default;
  explicit FontAdvances(std::unordered_map<char32_t, double> ems) : ems_(std::move(ems)) {}
  /// Nothing for a character that the font lacks.
  std::optional<double> of(char32_t c) const;

 private:
  std::unordered_map<char32_t, double> ems_;
};

/// Whether the file is a TrueType or OpenType font or collection that can be drawn with, judged
/// by its header and table directory; fails with the reason.
Result<void> check_font_file(const std::filesystem::path& file);

/// From the font's own tables; the first face of a collection. Reads only those tables, and
/// fails as `check_font_file` does.
Result<FontMetrics> read_font_metrics(const std::filesystem::path& file);

/// From the font's character map and horizontal metrics; fails as `read_font_metrics` does.
Result<FontAdvances> read_font_advances(const std::filesystem::path& file);

/// The file to draw with for a stored font path. The default font's two paths, in any case and
/// with either kind of slash, give the installed font's files; any other path is itself.
Result<std::filesystem::path> resolve_font_file(std::string_view stored_path);

}  // namespace kivo
