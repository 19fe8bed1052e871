/*
 * Compares the presets that a JSON list offers for each sound effect with the export's own table
 * for that effect, so that a name added, dropped or renamed on one side alone fails here.
 */
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "export/graph/audio_presets.h"
#include "platform/files.h"
#include "support/results.h"

namespace kivo::test {
namespace {

using PresetTable = std::span<const SoundPreset> (*)();
using FilterOf = std::optional<std::string_view> (*)(std::string_view);

TEST(SoundPresets, TheExportHasAFilterForEachPresetThatThePageOffers) {
  // The page's own test holds its table to this list.
  const auto offered = nlohmann::json::parse(must(read_file(KIVO_PAGE_SOUND_PRESETS)));
  const std::tuple<const char*, PresetTable, FilterOf> effects[] = {
      {"noiseReduction", noise_reduction_presets, noise_reduction_filter},
      {"equalizer", equalizer_presets, equalizer_filter},
      {"reverb", reverb_presets, reverb_filter},
  };
  for (const auto& [effect, table, filter_of] : effects) {
    auto names = offered.at(effect).get<std::vector<std::string>>();
    ASSERT_FALSE(names.empty()) << effect;
    // The first name offered must give no filter. It is then taken off the list, because the table
    // has to hold the other names and nothing else, in whatever order.
    EXPECT_EQ(filter_of(names.front()), std::nullopt) << effect << " " << names.front();
    names.erase(names.begin());
    std::vector<std::string> filtered;
    for (const SoundPreset& preset : table()) filtered.emplace_back(preset.name);
    EXPECT_THAT(filtered, testing::UnorderedElementsAreArray(names)) << effect;
  }
}

}  // namespace
}  // namespace kivo::test
