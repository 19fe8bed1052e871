/*
 * Probes a generated clip for its size, rate, length and channels, then checks that a failed probe
 * passes on its reason, which differs between a file that is no video and one that does not exist.
 */
#include "export/source_facts.h"

#include <gmock/gmock.h>

#include "support/media.h"
#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

TEST(SourceFacts, AreReadFromTheFileAndAFailedProbeSaysWhy) {
  const Sandbox box;
  const SourceFacts video =
      must(read_source_facts(make_media(box / "clip.mp4", {"color=s=64x48:r=25", "sine", 2})));
  EXPECT_FALSE(video.is_still);
  EXPECT_EQ(video.width, 64);
  EXPECT_EQ(video.frame_rate, 25);
  EXPECT_EQ(video.duration_ms, 2000);
  // The sine source makes mono sound.
  EXPECT_EQ(video.channels, 1);

  const std::string junk = box.write("junk.mp4", "not a video");
  EXPECT_THAT(error_of(read_source_facts(junk)),
              testing::HasSubstr("Invalid data found when processing input"));
  EXPECT_THAT(error_of(read_source_facts(box / "gone.mp4")),
              testing::HasSubstr("No such file or directory"));
}

}  // namespace
}  // namespace kivo::test
