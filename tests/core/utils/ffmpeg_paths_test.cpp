/*
 * Runs the path handling in front of ffmpeg and ffprobe, checking that a path reaches the tools as
 * one literal file whatever characters it holds. An absolute path is compared with the built
 * arguments directly. Relative names, percent signs and wrong extensions go through the probe,
 * audio, thumbnail and filmstrip calls on media generated in a sandbox.
 */
#include "utils/ffmpeg_paths.h"

#include <gtest/gtest.h>

#include "lib/media/audio.h"
#include "lib/media/filmstrip.h"
#include "lib/media/probe.h"
#include "lib/media/thumbnail.h"
#include "support/media.h"
#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

TEST(FfmpegPaths, AnOrdinaryAbsolutePathIsPassedAsReceived) {
  EXPECT_EQ(ffmpeg_input_args("/a b/100%d:.mp4"), (Args{"-i", "/a b/100%d:.mp4"}));
  EXPECT_EQ(ffprobe_input_args("/a b/c.png"), Args{"/a b/c.png"});
  EXPECT_EQ(ffmpeg_output_args("/a b/c.png"), Args{"/a b/c.png"});
}

TEST(FfmpegPaths, ANameThatLooksLikeAnOptionOrAProtocolIsOnlyEverAFile) {
  const Sandbox box;
  // The names below are relative, so they must resolve in the folder where box.write puts them.
  const ScopedWorkingDir here(box.path());
  make_media(box / "other.wav", {.audio = "sine"});
  const std::string own = make_media(box / "own.wav", {.audio = "sine", .seconds = 2});

  for (const char* name : {"-version", "-", "concat:other.wav", "file:other.wav", "pipe:0"}) {
    SCOPED_TRACE(name);
    // Probed before the file exists: even with other.wav present, "concat:other.wav" must fail as
    // the missing file "./concat:other.wav".
    EXPECT_EQ(error_of(probe_media(name)), fmt::format("./{}: No such file or directory\n", name));
    box.write(name, contents(own));
    EXPECT_EQ(must(probe_media(name)).duration_ms, 2000);
    const auto sound = must(ffmpeg_extract_audio(name, ""));
    EXPECT_EQ(sound.media_info.duration_ms, 2000);
    EXPECT_TRUE(path_exists(sound.path));
  }
  EXPECT_EQ(error_of(probe_media("http://127.0.0.1:1/a.mp4")),
            "./http://127.0.0.1:1/a.mp4: No such file or directory\n");
}

TEST(FfmpegPaths, APercentSignNeverMakesAPictureSequence) {
  const Sandbox box;
  // The decoy that the pattern "shot%d.png" would match. It is 16 pixels wide, so a width of 64
  // below shows that the named file itself was opened.
  make_image(box / "shot1.png", "color=s=16x16");
  const auto picture = [&](const std::string& name, const std::string& format) {
    return box.write(name, contents(make_image(box / ("source." + format))));
  };

  // Downloads are often named like the third: escaped, and not of the format that they claim.
  for (const std::string& path : {picture("shot%d.png", "png"), picture("%03d/a.JPG", "jpg"),
                                  picture("my%20dog.jpg", "webp"), picture("b%d.gif", "gif")}) {
    SCOPED_TRACE(path);
    const MediaInfo info = must(probe_media(path));
    EXPECT_TRUE(info.is_image);
    EXPECT_EQ(info.video.value().width, 64);
    EXPECT_EQ(must(probe_media(must(ffmpeg_extract_thumbnail(path)))).video.value().width, 64);
  }

  const std::string video = make_media(box / "100%done.mp4", {"testsrc2=s=64x48", "", 2});
  EXPECT_TRUE(path_exists(must(ffmpeg_extract_thumbnail(video))));
  for (const auto& frame : must(ffmpeg_extract_filmstrip_frames(video, 2))) {
    EXPECT_TRUE(path_exists(frame.thumb_path));
  }
}

}  // namespace
}  // namespace kivo::test
