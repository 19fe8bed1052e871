/*
 * Checks the repair of broken UTF-8 and the validity test against the same byte strings.
 */
#include "utils/text.h"

#include <gtest/gtest.h>

namespace kivo::test {
namespace {

TEST(Text, EachInvalidSequenceBecomesOneReplacementCharacter) {
  // A character cut short gives one mark for all its bytes, while bytes that can never begin a
  // valid sequence, as in \xC0\xAF, give one each.
  const std::pair<std::string, std::string> cases[] = {
      {"aé字🎬\uFFFD", "aé字🎬\uFFFD"},
      {"cut \xE5\xAD", "cut \uFFFD"},
      {"\xF0\x9F\x8E!", "\uFFFD!"},
      {"overlong \xC0\xAF", "overlong \uFFFD\uFFFD"},
      {"surrogate \xED\xA0\x80", "surrogate \uFFFD\uFFFD\uFFFD"},
      {"too high \xF4\x90", "too high \uFFFD\uFFFD"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(to_valid_utf8(bytes), text);
    EXPECT_EQ(is_valid_utf8(bytes), bytes == text);
  }
}

}  // namespace
}  // namespace kivo::test
