/*
 * Checks the copies that are made of media for the web view: codecs, size, timing, reuse, events
 * and what remains after a failure. Generated clips carry frame numbers, so a copy can be compared
 * with its source sample by sample. RecordingApp collects the events that a command sends, in
 * order. Copies are kept in the previews folder of the sandbox, whose listing shows which versions
 * survive.
 */
#include "lib/media/preview_copy.h"

#include <gmock/gmock.h>

#include "lib/media/probe.h"
#include "support/media.h"
#include "support/recording_app.h"
#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

TEST(PreviewCopy, ShowsEachFrameAtTheTimeThatTheExportTakesItInH264AndAac) {
  struct Case {
    const char* name;
    const char* rate;
    std::vector<std::string> output_args;
    // The size expected of the copy. It differs from the source for the 63 by 47 clip, which comes
    // out with even sides, as H.264 with halved colour planes needs.
    std::uint32_t width, height;
  };
  const std::vector<Case> cases{
      // Its streams begin 1.4 s into the file's clock.
      {"camera.mts", "25", {"-c:v", "libx264", "-c:a", "ac3", "-f", "mpegts"}, 64, 48},
      // Its picture starts a quarter of a frame after its sound.
      {"camera-50p.mts", "50", {"-c:v", "libx264", "-c:a", "ac3", "-f", "mpegts"}, 64, 48},
      {"city.mpg",
       "25",
       {"-vf", "format=yuv444p,crop=63:47:0:0", "-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob"},
       62,
       46},
  };
  const Sandbox box;
  for (const auto& [name, rate, output_args, width, height] : cases) {
    SCOPED_TRACE(name);
    const std::string input =
        make_media(box / name, {numbered_frames(rate, 100), "sine=r=48000", 2, output_args});
    RecordingApp app;
    const std::string copy = must(ffmpeg_make_preview_copy(input, app));

    const MediaInfo info = must(probe_media(copy));
    EXPECT_EQ(info.video.value().codec_name, "h264");
    EXPECT_EQ(info.audio.value().codec_name, "aac");
    EXPECT_EQ(info.video->width, width);
    EXPECT_EQ(info.video->height, height);
    // On the players' clock, which the export keeps. The copy's last frame has no length of its
    // own, and a player shows it to the end of the file.
    std::vector<int> copied = frame_numbers_beside_sound(copy, "fps=100:start_time=0,");
    // Both files are sampled 100 times a second through the same filter, so a frame at 25 a second
    // appears about four times and a shift of a few hundredths of a second shows up as a
    // difference.
    std::vector<int> source = frame_numbers_beside_sound(input, "fps=100:start_time=0,");
    // Stops the case here if less than 1.5 seconds was read, since comparing a nearly empty list
    // would prove little.
    ASSERT_GE(copied.size(), 150);
    // The subtraction is unsigned: a copy longer than its source wraps to a huge number and fails
    // too. A shorter one may lack up to five samples, or 50 ms.
    EXPECT_LE(source.size() - copied.size(), 5);
    // Cuts the source to the copy's length, so the permitted difference at the end does not count.
    source.resize(copied.size());
    EXPECT_EQ(copied, source);
    const auto names = app.event_names();
    EXPECT_EQ(names.front(), "preview-copy-started");
    EXPECT_EQ(names.back(), "preview-copy-completed");
    EXPECT_THAT(app.events().back().payload, HasSubstr(json::write(copy)));
  }
}

TEST(PreviewCopy, IsMadeOnceForEachVersionOfTheSource) {
  const Sandbox box;
  const std::string input = make_media(box / "clip.mov", {numbered_frames("25", 10), "", 1});
  RecordingApp app;
  const std::string first = must(ffmpeg_make_preview_copy(input, app));
  const auto made_at = fs::last_write_time(first);
  EXPECT_EQ(must(ffmpeg_make_preview_copy(input, app)), first);
  // An unchanged write time shows that the second request returned the existing file without
  // making it again.
  EXPECT_EQ(fs::last_write_time(first), made_at);

  // Same path, other content: the new copy has 5 frames instead of 10, and the old copy must be
  // gone from the folder.
  make_media(input, {numbered_frames("25", 5), "", 1});
  const std::string second = must(ffmpeg_make_preview_copy(input, app));
  EXPECT_NE(second, first);
  EXPECT_EQ(frame_numbers(second).size(), 5);
  EXPECT_THAT(names_in(box.data_dir() / "previews"), ElementsAre(fs::path(second).filename()));
}

TEST(PreviewCopy, TurnsPicturesAndSoundsIntoWhatTheWebViewReads) {
  const Sandbox box;
  RecordingApp app;
  const MediaInfo picture =
      must(probe_media(must(ffmpeg_make_preview_copy(make_image(box / "scan.tiff"), app))));
  EXPECT_EQ(picture.video.value().codec_name, "png");
  EXPECT_EQ(picture.video->width, 64);

  const MediaInfo sound = must(probe_media(
      must(ffmpeg_make_preview_copy(make_media(box / "a.aiff", {.audio = "sine"}), app))));
  EXPECT_FALSE(sound.video);
  EXPECT_EQ(sound.audio.value().codec_name, "aac");

  const MediaInfo large = must(probe_media(must(ffmpeg_make_preview_copy(
      make_media(box / "large.mkv", {"color=s=2400x1350:r=5", "", 0.2}), app))));
  // 2400 by 1350 is scaled by 0.8 to 1920 by 1080, which keeps its proportions.
  EXPECT_EQ(large.video.value().width, 1920);
  EXPECT_EQ(large.video->height, 1080);
}

TEST(PreviewCopy, SaysWhyThereIsNoneAndLeavesNothingBehind) {
  const Sandbox box;
  RecordingApp app;
  EXPECT_EQ(error_of(ffmpeg_make_preview_copy(box.path().string(), app)),
            "Input file is not a regular file");
  EXPECT_EQ(error_of(ffmpeg_make_preview_copy(box / "gone.mp4", app)), "Input file does not exist");
  // Both inputs were refused before the work began, so not even a started event was sent.
  EXPECT_TRUE(app.events().empty());

  const std::string broken = box.write("broken.mp4", "hello");
  EXPECT_THAT(error_of(ffmpeg_make_preview_copy(broken, app)), HasSubstr("Invalid data"));
  // Once the start has been announced, a failure has to be announced as well, or a listener would
  // wait for an end that does not come.
  EXPECT_THAT(app.event_names(), ElementsAre("preview-copy-started", "preview-copy-error"));
  EXPECT_THAT(app.events().back().payload, HasSubstr("Invalid data"));

  // Cut short: it cannot be decoded to its end.
  const std::string whole = make_media(box / "whole.mkv", {numbered_frames("25", 50), "", 2});
  const std::string cut = box.write("cut.mkv", contents(whole).substr(0, 3000));
  // Success and failure are both accepted for the truncated file. What matters is that no file
  // with .part in its name remains.
  std::ignore = ffmpeg_make_preview_copy(cut, app);
  EXPECT_THAT(names_in(box.data_dir() / "previews"),
              testing::Each(testing::Not(HasSubstr(".part"))));
}

TEST(PreviewCopy, IsACommandThatReportsItsProgress) {
  const Sandbox box;
  RecordingApp app;
  const std::string input = make_media(box / "long.mov", {"testsrc2=s=64x48:r=25", "sine", 3});
  const std::string answer = must(app.invoke(
      "ffmpeg_make_preview_copy", fmt::format(R"({{"inputPath":{}}})", json::write(input))));
  const std::string folder = (box.data_dir() / "previews").string();
  // The written folder is a quoted JSON string. Its first size + 1 characters are the opening
  // quote and the path without the closing quote, so the answer must be a string that begins with
  // this folder.
  EXPECT_THAT(answer, StartsWith(json::write(folder).substr(0, folder.size() + 1)));
  EXPECT_THAT(app.event_names(), testing::Contains("preview-copy-progress"));
}

}  // namespace
}  // namespace kivo::test
