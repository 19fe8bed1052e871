#include "lib/byte_range.h"

#include <gtest/gtest.h>

namespace kivo::test {
namespace {

TEST(ByteRange, OnlyARangeThatStartsInsideTheFileIsAnswered) {
  const std::pair<const char*, bool> cases[] = {
      {"bytes=0-", true},
      {"bytes=999-", true},
      {"bytes=500-6000", true},
      {"bytes=-10", true},
      {"bytes=-5000", true},
      {" Bytes = 990 - 999 ", true},
      // The web view would answer these with the whole file.
      {"items=1000-", true},
      {"bytes", true},
      // Each of these would send the web view past the end.
      {"bytes=1000-", false},
      {"bytes=5000-6000", false},
      {"bytes=+1000-", false},
      {"bytes=18446744073709551615-", false},
      {"bytes=18446744073709551616-", false},
      // Nothing that we serve asks for these.
      {"bytes=-0", false},
      {"bytes=5-3", false},
      {"bytes=0-1,5-6", false},
      {"bytes=a-", false},
      {"bytes=", false},
  };
  for (const auto& [header, answered] : cases) {
    EXPECT_EQ(is_range_satisfiable(header, 1000), answered) << header;
  }
  EXPECT_TRUE(is_range_satisfiable(std::nullopt, 0));
  EXPECT_FALSE(is_range_satisfiable("bytes=0-", 0));
  EXPECT_FALSE(is_range_satisfiable("bytes=-1", 0));
}

}  // namespace
}  // namespace kivo::test
