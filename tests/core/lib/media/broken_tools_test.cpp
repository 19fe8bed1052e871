#include <gmock/gmock.h>

#include "lib/library/local_library.h"
#include "lib/media/audio.h"
#include "lib/media/filmstrip.h"
#include "lib/media/preview_copy.h"
#include "lib/media/probe.h"
#include "lib/media/reverse.h"
#include "lib/media/thumbnail.h"
#include "support/recording_app.h"
#include "support/results.h"
#include "support/sandbox.h"
#include "utils/tools.h"

namespace kivo::test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

// The tools beside the program always win the search, so these tests run in a copy of the program
// that has none.
TEST(BrokenTools, AreReportedByACopyOfTheProgramElsewhere) {
  const Sandbox box;
  const ScopedWorkingDir here(box.path());
  fs::copy_file(must(executable_path()), box / "tests");
  const ProcessOutput run = must(run_process(
      {box / "tests", {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_NoTools.*"}}));
  EXPECT_TRUE(run.status.success()) << run.out << run.err;
  EXPECT_THAT(run.out, testing::HasSubstr("[  PASSED  ] 2 tests"));
}

TEST(DISABLED_NoTools, EveryCommandPassesOnTheLookupsText) {
  const Sandbox box;
  const std::string video = box.write("a.mp4", "");
  const std::string no_ffprobe = resolve_tool("ffprobe").error();
  const std::string no_ffmpeg = resolve_tool("ffmpeg").error();
  RecordingApp app;

  EXPECT_EQ(error_of(probe_media(video)), no_ffprobe);
  EXPECT_EQ(error_of(ffprobe_version()), no_ffprobe);
  EXPECT_EQ(error_of(ffmpeg_extract_filmstrip_frames(video, {})), no_ffprobe);
  EXPECT_EQ(error_of(ffmpeg_extract_thumbnail(video)), no_ffmpeg);
  EXPECT_EQ(error_of(ffmpeg_extract_audio(video, box / "out")), no_ffmpeg);
  EXPECT_EQ(error_of(ffmpeg_reverse_video(video, app)), no_ffmpeg);
  EXPECT_THAT(app.event_names(), ElementsAre("reverse-started", "reverse-error"));
  EXPECT_EQ(error_of(ffmpeg_make_preview_copy(video, app)), no_ffprobe);
  EXPECT_EQ(app.event_names().back(), "preview-copy-error");
  EXPECT_EQ(must(local_library_add({video})).at(0).kind, std::nullopt);
}

TEST(DISABLED_NoTools, AToolThatMisbehavesGivesAnErrorText) {
  const Sandbox box;
  const ScopedWorkingDir here(box.path());

  box.write_script("tools/ffprobe", "echo '{} and more'");
  EXPECT_THAT(error_of(probe_media("a")), StartsWith("ffprobe json parse: trailing characters"));

  box.write_script("tools/ffprobe", R"(printf '\377'>&2; yes | head -c 1000000 >&2; exit 1)");
  EXPECT_THAT(error_of(probe_media("a")), StartsWith("\uFFFDy\ny\n"));
  EXPECT_EQ(error_of(ffprobe_version()).size(), 1000003);

  box.write("tools/ffprobe", "#!/no/such/shell\n");
  EXPECT_THAT(error_of(probe_media("a")), StartsWith("ffprobe exec failed: No such file"));
  EXPECT_THAT(error_of(ffprobe_version()), StartsWith("ffprobe error: No such file"));
}

}  // namespace
}  // namespace kivo::test
