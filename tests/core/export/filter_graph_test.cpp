#include "export/graph/filter_graph.h"

#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "export/graph/audio_presets.h"

namespace kivo::test {
namespace {

TEST(FilterGraphText, NodesArePrintedWithTheirPadsAndValuesQuotedWhereFfmpegWouldReadThem) {
  const std::vector<std::pair<FilterNode, std::string>> cases{
      // A source, options by name and by position, a filter without options.
      {{{},
        {{"color", {{"c", "black"}, {"s", "2x2"}}}, {"format", {{"", "yuv420p"}}}, {"hflip", {}}},
        {"a"}},
       "color=c=black:s=2x2,format=yuv420p,hflip[a]"},
      {{{"0:v", "b"}, {{"overlay", {{"x", "1-(w-2)/2"}}}}, {"c", "d"}},
       "[0:v][b]overlay=x=1-(w-2)/2[c][d]"},
      // Expressions and outside texts are always quoted.
      {{{"a"}, {{"select", {quoted("", "gte(t,1)")}}}, {"b"}}, "[a]select='gte(t,1)'[b]"},
      {{{"a"}, {{"drawtext", {quoted("text", "Text")}}}, {"b"}}, "[a]drawtext=text='Text'[b]"},
      // Inside quotes a quote ends them, and the option parser still reads \ : = and edge blanks.
      {{{"a"}, {{"drawtext", {quoted("text", R"( it's C:\x=1 )")}}}, {"b"}},
       R"([a]drawtext=text='\ it\'\''s C\:\\x\=1\ '[b])"},
      // Any other value is quoted only where it holds the graph's syntax; a NUL is dropped.
      {{{"a"}, {{"drawtext", {{"fontcolor", "0xfff:textfile=/x"}}}}, {"b"}},
       R"([a]drawtext=fontcolor='0xfff\:textfile\=/x'[b])"},
      {{{"a"}, {{"color", {{"c", "0xfff[a],movie=/x"}}}}, {"b"}},
       R"([a]color=c='0xfff[a],movie\=/x'[b])"},
      {{{"a"}, {{"ass", {{"", std::string("/t;x\0y", 6)}}}}, {"b"}}, "[a]ass='/t;xy'[b]"},
      {{{"a"}, {{"pan", {{"", "stereo|c0=c0|c1=c0"}}}}, {"b"}}, "[a]pan=stereo|c0=c0|c1=c0[b]"},
  };
  for (const auto& [node, text] : cases) EXPECT_EQ(print_node(node), text);
  std::vector<FilterNode> nodes;
  for (const auto& entry : cases) nodes.push_back(entry.first);
  EXPECT_EQ(print_graph(std::span(nodes).first(2)),
            "color=c=black:s=2x2,format=yuv420p,hflip[a];[0:v][b]overlay=x=1-(w-2)/2[c][d]");
}

TEST(FilterGraphText, EverySoundPresetReadsAsFiltersThatPrintAsItsTable) {
  for (const auto table : {noise_reduction_presets, equalizer_presets, reverb_presets}) {
    for (const SoundPreset& preset : table()) {
      const FilterChain chain = read_chain(preset.filter);
      EXPECT_EQ(print_chain(chain), preset.filter);
      EXPECT_GE(chain.front().options.size(), 1U) << preset.filter;
    }
  }
  const FilterChain echo = read_chain("aecho=0.8:0.9:1000|1800:0.3|0.25");
  ASSERT_EQ(echo.size(), 1U);
  EXPECT_THAT(echo[0].options, testing::Contains(FilterOption{"", "1000|1800"}));
}

}  // namespace
}  // namespace kivo::test
