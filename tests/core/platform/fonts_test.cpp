#include "platform/fonts.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/results.h"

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

}  // namespace
}  // namespace kivo::test
