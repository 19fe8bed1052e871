#include "platform/fonts.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

TEST(Fonts, OnlyTheDefaultFontsPathsAreReplaced) {
  const InstalledFont font = must(installed_default_font());
  EXPECT_TRUE(path_exists(font.regular.file));
  EXPECT_NE(font.regular.file, font.bold.file);
  EXPECT_EQ(must(resolve_font_file("c:/windows/fonts/MSYH.ttc")), font.regular.file);
  EXPECT_EQ(must(resolve_font_file(R"(C:\Windows\Fonts\msyhbd.ttc)")), font.bold.file);
  EXPECT_EQ(must(resolve_font_file("/data/fonts/msyh.ttc")), "/data/fonts/msyh.ttc");
}

TEST(Fonts, MetricsAreReadFromTheFontsOwnTablesAndADamagedFileHasNone) {
  // Noto Sans CJK, the default font here, reaches far above and below its em square.
  const FontMetrics font = must(read_font_metrics(must(installed_default_font()).regular.file));
  EXPECT_NEAR(font.ascent, 1.16, 0.001);
  EXPECT_NEAR(font.descent, 0.288, 0.001);
  EXPECT_NEAR(font.cell_ascent + font.cell_descent, 1.448, 0.001);

  const Sandbox sandbox;
  const std::string text = sandbox.write("font.ttf", "not a font at all");
  EXPECT_FALSE(read_font_metrics(text));
  const std::string whole = must(read_file(must(installed_subtitle_font()).file));
  EXPECT_TRUE(read_font_metrics(sandbox.write("whole.otf", whole)));
  EXPECT_FALSE(read_font_metrics(sandbox.write("cut.otf", whole.substr(0, 300))));
}

TEST(Fonts, AdvancesAreReadByCharacterFromTheCharacterMap) {
  // In a face like Arial's, an "m" is as wide as three "i"s, and a space is a quarter of an em.
  const FontAdvances arial = must(read_font_advances(must(installed_subtitle_font()).file));
  EXPECT_NEAR(arial.of('m').value_or(0) / arial.of('i').value_or(1), 3.75, 0.1);
  EXPECT_NEAR(arial.of(' ').value_or(0), 0.278, 0.01);
  EXPECT_FALSE(arial.of(U'\u4E00'));
  // Ideographs are an em wide; the CJK font maps them through its full table.
  const FontAdvances cjk = must(read_font_advances(must(installed_default_font()).regular.file));
  EXPECT_DOUBLE_EQ(cjk.of(U'\u4E2D').value_or(0), 1);
  const Sandbox sandbox;
  EXPECT_FALSE(read_font_advances(sandbox.write("font.ttf", "not a font at all")));
}

}  // namespace
}  // namespace kivo::test
