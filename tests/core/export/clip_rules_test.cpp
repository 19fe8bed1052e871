/*
 * Runs the rows of one JSON table through the export's text styling and source timing and compares
 * each result with the row's expected value. The table is parsed on first use and shared by both
 * tests. Inputs go back to JSON text and through the document reader, so its defaults are tested
 * too.
 */
#include <fstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "document/document.h"
#include "export/graph/text_style.h"
#include "json/read.h"
#include "support/results.h"

// The page's tests read the same table, so that the export fills in and times clips as the page.

namespace kivo::test {
namespace {

using Table = nlohmann::json;

const Table& table() {
  // A static local is parsed once; a file that can't be opened yields no JSON, so the parse throws
  // and the calling test fails.
  static const Table loaded = [] {
    std::ifstream file(KIVO_CLIP_RULES);
    return Table::parse(file);
  }();
  return loaded;
}

// The keys must match the table's, as whole objects are compared and a missing or extra key fails
// the row.
Table as_row(const TextStyle& style) {
  return {{"fontSize", style.font_size},
          {"fontFamily", style.font_family},
          {"fontWeight", style.font_weight},
          {"fontStyle", style.font_style},
          {"lineHeight", style.line_height},
          {"letterSpacing", style.letter_spacing},
          {"textAlign", style.text_align},
          {"textColor", style.text_color},
          {"backgroundColor", style.background_color},
          {"backgroundColorOpacity", style.background_color_opacity},
          {"outlineColor", style.outline_color},
          {"outlineWidth", style.outline_width},
          {"opacity", style.opacity}};
}

TEST(ClipRules, ATextStyleIsFilledInAsThePageFillsItIn) {
  for (const Table& row : table().at("textStyles")) {
    const auto layout = must(json::read<ClipLayout>(row.at("layout").dump()));
    EXPECT_EQ(as_row(text_style_of(layout)), row.at("style")) << row.at("name");
  }
}

TEST(ClipRules, ASourceTimeIsReckonedAsThePageReckonsIt) {
  for (const Table& row : table().at("sourceTimes")) {
    Table fields = row.at("clip");
    // Sets the same id, asset and length for each row, replacing its own if given; `fields` is a
    // copy, so the shared table stays unchanged.
    fields.update({{"id", "clip"}, {"asset_id", "video"}, {"duration_ms", 10000}});
    const auto clip = must(json::read<KivoClip>(fields.dump()));
    EXPECT_DOUBLE_EQ(source_time_ms(clip, row.at("timelineMs").get<double>()),
                     row.at("sourceMs").get<double>())
        << row.at("name");
  }
}

}  // namespace
}  // namespace kivo::test
