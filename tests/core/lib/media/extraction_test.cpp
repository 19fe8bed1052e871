/*
 * Runs thumbnail, filmstrip and audio extraction with the real tools on small generated clips. In
 * the counting clips a frame's brightness gives its number, so reading one pixel of an extracted
 * picture tells which moment it shows. Other checks probe the output for size and format, list the
 * output folders, or compare error texts. The last tests cover long file names and a full disk.
 */
#include <array>
#include <chrono>
#include <fstream>

#include <gmock/gmock.h>

#include "lib/media/audio.h"
#include "lib/media/filmstrip.h"
#include "lib/media/probe.h"
#include "lib/media/thumbnail.h"
#include "support/media.h"
#include "support/results.h"
#include "support/sandbox.h"
#include "utils/tool_run.h"

namespace kivo::test {
namespace {

using testing::MatchesRegex;
using testing::StartsWith;
using testing::UnorderedElementsAre;

/// Ten frames a second, frame N being a plain grey of 10 N.
std::string counting_video(double seconds) {
  // At ten frames a second, frame 10 is the one at one second, with a grey of 100. Brightness ends
  // at 255, so numbers above 25 cannot be told apart.
  return fmt::format("color=s=64x48:r=10:d={},format=gray,geq=lum=N*10", seconds);
}

long frame_shown_by(const std::string& picture) {
  const std::string pixels = ffmpeg({"-i", picture, "-pix_fmt", "gray", "-f", "rawvideo", "-"});
  // One pixel is enough for a plain picture, and rounding absorbs small compression errors: 108
  // and 112 both give frame 11. Without the cast, greys from 128 up could come out negative.
  return std::lround(static_cast<unsigned char>(pixels.at(0)) / 10.0);
}

std::uint32_t width_of(const std::string& picture) {
  return must(probe_media(picture)).video.value().width.value();
}

/// The picture's width, height and bytes a pixel, as it was stored.
std::array<std::size_t, 3> stored_size(const std::string& picture) {
  const MediaStreamInfo video = must(probe_media(picture)).video.value();
  // The width is widened first, so the product is computed in the larger type.
  const std::size_t pixels = std::size_t{video.width.value()} * video.height.value();
  return {video.width.value(), video.height.value(),
          ffmpeg({"-i", picture, "-f", "rawvideo", "-"}).size() / pixels};
}

TEST(Thumbnail, IsASmall8BitPictureOfTheFrameAtOneSecondOrOfThePicture) {
  const Sandbox box;
  const std::string small = make_media(box / "a.final.mp4", {counting_video(2), "", 2});
  const std::string of_small = must(ffmpeg_extract_thumbnail(small));
  EXPECT_THAT(of_small, MatchesRegex((box.data_dir() / "thumbnails").string() +
                                     R"(/[0-9a-f]{16}-[0-9a-f]{16}\.png)"));
  // The clip has 20 frames, and the one at one second is number 10.
  EXPECT_EQ(frame_shown_by(of_small), 10);

  using Size = std::array<std::size_t, 3>;
  // Pictures are fitted into 266 by 266 and not enlarged: 640x360 gives 266 by 149.6, stored as
  // 150, and 1000x700 gives 186.2, stored as 186. Three bytes a pixel show that the deep sources
  // were reduced to 8 bits, and four that the logo kept its transparency.
  const std::vector<std::pair<std::string, Size>> cases{
      {small, {64, 48, 3}},
      {make_media(
           box / "camera.mov",
           {"color=s=640x360:r=5", "", 1.2, {"-c:v", "prores_ks", "-pix_fmt", "yuv422p10le"}}),
       {266, 150, 3}},
      {make_image(box / "Deep.PNG", "color=s=1000x700,format=rgb48be"), {266, 186, 3}},
      {make_image(box / "logo.png", "color=red@0.5:s=400x400,format=rgba"), {266, 266, 4}},
  };
  for (const auto& [source, size] : cases) {
    SCOPED_TRACE(source);
    EXPECT_EQ(stored_size(must(ffmpeg_extract_thumbnail(source))), size);
  }
}

TEST(Thumbnail, IsMadeOnceForEachVersionOfTheSourceAndKeptUntilUnusedForAMonth) {
  const Sandbox box;
  const std::string video = make_media(box / "clip.mp4", {counting_video(2), "", 2});
  const std::string first = must(ffmpeg_extract_thumbnail(video));
  // Overwrites the thumbnail with a marker that a second extraction would destroy. The temporary
  // stream closes at the end of the statement, so the text is on disk before the next call.
  std::ofstream(first) << "kept";
  EXPECT_EQ(must(ffmpeg_extract_thumbnail(video)), first);
  EXPECT_EQ(contents(first), "kept");

  // The same content under another path gets a thumbnail of its own, which must survive when the
  // original changes.
  fs::copy_file(video, box / "copy.mp4");
  const std::string of_copy = must(ffmpeg_extract_thumbnail(box / "copy.mp4"));
  // Writing a longer clip to the same path makes a new version; its thumbnail replaces the old one
  // instead of joining it.
  make_media(video, {counting_video(3), "", 3});
  const std::string second = must(ffmpeg_extract_thumbnail(video));
  EXPECT_NE(second, first);
  EXPECT_EQ(frame_shown_by(second), 10);
  EXPECT_THAT(names_in(box.data_dir() / "thumbnails"),
              UnorderedElementsAre(fs::path(second).filename(), fs::path(of_copy).filename()));

  // Asking for one again counts as a use.
  const auto days_ago = [](int days) {
    return fs::file_time_type::clock::now() - std::chrono::days(days);
  };
  // This file lies in the same folder but does not have a thumbnail's name, so the cleanup must
  // leave it alone however old it is.
  const std::string not_ours = box.write("home/.local/share/kivo-lite/thumbnails/notes.png", "");
  for (const std::string& file : {second, of_copy, not_ours}) {
    fs::last_write_time(file, days_ago(31));
  }
  // After the three files were aged to 31 days, this request renews the date of one thumbnail, and
  // only the copy's is removed.
  must(ffmpeg_extract_thumbnail(video));
  remove_unused_thumbnails();
  EXPECT_THAT(names_in(box.data_dir() / "thumbnails"),
              UnorderedElementsAre(fs::path(second).filename(), "notes.png"));
  fs::last_write_time(second, days_ago(29));
  remove_unused_thumbnails();
  EXPECT_TRUE(path_exists(second));
}

TEST(Thumbnail, SaysWhyThereIsNone) {
  const Sandbox box;
  EXPECT_EQ(error_of(ffmpeg_extract_thumbnail(box / "gone.mp4")), "Input file does not exist");
  EXPECT_EQ(error_of(ffmpeg_extract_thumbnail(box.write("text.mp4", "hello"))),
            fmt::format("ffmpeg failed to extract thumbnail. stderr: {}: Invalid data found when "
                        "processing input",
                        box / "text.mp4"));
  // Half a second of video has no frame at one second, so ffmpeg ends without writing a picture.
  EXPECT_EQ(error_of(ffmpeg_extract_thumbnail(make_media(box / "a.mp4", {counting_video(0.5)}))),
            "Output file was not created");
}

TEST(Filmstrip, SpreadsFewerPicturesOverAShorterVideo) {
  using Times = std::vector<std::uint64_t>;
  // Times are spread evenly from 150 ms to the last millisecond and rounded: (9999 - 150) / 9 is
  // 1094.33, so the second is 1244 and the third 2339.
  EXPECT_EQ(filmstrip_times_ms(10000, {}),
            (Times{150, 1244, 2339, 3433, 4527, 5622, 6716, 7810, 8905, 9999}));
  EXPECT_EQ(filmstrip_times_ms(2000, {}), (Times{150, 414, 678, 942, 1207, 1471, 1735, 1999}));
  EXPECT_EQ(filmstrip_times_ms(1000, {}), (Times{0, 200, 400, 599, 799, 999}));
  // Up to 1500 ms the first picture is taken at 0, and from 1501 ms at 150.
  EXPECT_EQ(filmstrip_times_ms(1500, 2), (Times{0, 1499}));
  EXPECT_EQ(filmstrip_times_ms(1501, 2), (Times{150, 1500}));
  // A count of zero gives one picture, halfway between 150 and 9999: 5074.5, rounded up.
  EXPECT_EQ(filmstrip_times_ms(10000, 0), Times{5075});
  // The first and last times coincide at 0, yet the number of pictures stays six.
  EXPECT_EQ(filmstrip_times_ms(1, {}), Times(6, 0));
  // The length caps a large request, here at 8 pictures for 1200 ms and below at 12 for 2500 ms.
  EXPECT_EQ(filmstrip_times_ms(1200, 99).size(), 8);
  EXPECT_EQ(filmstrip_times_ms(2500, 99).size(), 12);
}

TEST(Filmstrip, EndsWithTheLastFrameEvenWhenTheSoundGoesOn) {
  const Sandbox box;
  // The three times for two seconds are 150, 1075 and 1999 ms. The picture is the first frame at
  // or after its time, hence 2 (200 ms) and 11 (1100 ms), or the last frame when none follows.
  // With six seconds of sound, the later two times lie beyond the picture and both show frame 19.
  for (const auto& [seconds, shown] : {std::pair{2.0, std::vector<long>{2, 11, 19}},
                                       std::pair{6.0, std::vector<long>{2, 19, 19}}}) {
    const auto frames = must(ffmpeg_extract_filmstrip_frames(
        make_media(box / "a.mp4", {counting_video(2), "sine", seconds}), 3));
    std::vector<long> found;
    found.reserve(frames.size());
    for (const FilmstripFrame& frame : frames) found.push_back(frame_shown_by(frame.thumb_path));
    EXPECT_EQ(found, shown);
    // The reported time stays the requested one even where an earlier frame had to stand in.
    EXPECT_EQ(frames.back().time_ms, seconds * 1000 - 1);
    EXPECT_THAT(frames.back().thumb_path, MatchesRegex(R"(.*/a_filmstrip_[0-9]+/frame_02\.jpg)"));
    EXPECT_EQ(width_of(frames.back().thumb_path), 200);
  }
}

TEST(Filmstrip, RefusesWhatIsNoVideoBeforeMakingAFolder) {
  const Sandbox box;
  const auto refusal = [](const std::string& path) {
    return error_of(ffmpeg_extract_filmstrip_frames(path, {}));
  };
  EXPECT_EQ(refusal(box / "gone.mp4"), "Input file does not exist");
  EXPECT_EQ(refusal(make_image(box / "a.png")), "Filmstrip extraction requires a valid video file");
  EXPECT_EQ(refusal(make_media(box / "a.wav", {.audio = "sine"})),
            "Filmstrip extraction requires a valid video file");
  // A bare H.264 stream has a picture but states no duration.
  EXPECT_EQ(refusal(make_media(box / "a.h264", {counting_video(1)})), "Video duration is missing");
  // The refusals came before an output folder was made in the temporary directory.
  EXPECT_TRUE(fs::is_empty(must(user_temp_dir())));
}

TEST(DetachedAudio, IsTheFirstSoundStreamAsWavInANewFolder) {
  const Sandbox box;
  const std::string video = box / "clip.final.mkv";
  // The second sound stream is marked as the default, and the streams differ in sample rate, so
  // the 8000 checked below proves that the first was taken regardless of the mark.
  ffmpeg({"-f", "lavfi", "-i", "color=s=64x48[out0];sine=r=8000[out1];sine=r=48000[out2]", "-map",
          "0", "-t", "1", "-c:a", "flac", "-disposition:a:1", "default", video});

  const MediaFileResult sound = must(ffmpeg_extract_audio(video, box / "Trip.media/audio"));
  // Only the last extension is dropped from the name, and the nested output folder is created on
  // the way.
  EXPECT_THAT(sound.path, MatchesRegex(box / R"(Trip.media/audio/clip.final_detached_[0-9]+.wav)"));
  EXPECT_EQ(sound.media_info.path, sound.path);
  EXPECT_EQ(sound.media_info.duration_ms, 1000);
  EXPECT_EQ(sound.media_info.streams_count, 1);
  EXPECT_EQ(sound.media_info.audio.value().codec, "pcm_s16le");
  EXPECT_EQ(sound.media_info.audio.value().sample_rate, 8000);
}

TEST(DetachedAudio, SaysWhyThereIsNone) {
  const Sandbox box;
  const std::string silent = make_media(box / "silent.mp4", {counting_video(1)});
  EXPECT_EQ(error_of(ffmpeg_extract_audio(box / "gone.mp4", box / "out")),
            "Input video file does not exist");
  // The input is checked before the output folder is created.
  EXPECT_FALSE(path_exists(box / "out"));
  // The output folder would lie beneath a regular file, so it cannot be created.
  EXPECT_THAT(error_of(ffmpeg_extract_audio(silent, silent + "/out")),
              StartsWith("Failed to create output dir: Not a directory"));
  EXPECT_THAT(error_of(ffmpeg_extract_audio(silent, box / "out")),
              MatchesRegex("ffmpeg failed to extract audio. stderr: .*matches no streams.*"));
}

TEST(MediaTool, ShortensAnOutputNameThatWouldBeTooLong) {
  const Sandbox box;
  // The character takes three bytes, so the stem ends at 83 characters or 249 bytes. With ".mp4"
  // that fits the usual limit of 255 bytes for a name, but the added "_detached_" and number would
  // not. The pattern below also shows that the cut falls between characters.
  std::string stem;
  while (stem.size() < 249) stem += "影";
  const std::string video = make_media(box / (stem + ".mp4"), {counting_video(2), "sine", 2});
  must(ffmpeg_extract_thumbnail(video));
  EXPECT_THAT(must(ffmpeg_extract_audio(video, box / "out")).path,
              MatchesRegex(R"(.*/(影)+_detached_[0-9]+\.wav)"));
}

TEST(MediaTool, FailsWhenTheDiskFillsUpAtTheEndOfItsOutput) {
  const Sandbox box;
  // The file's name contains words like those of an error message, so a success must not be
  // mistaken for a failure when the tool prints the name.
  const std::string sound = make_media(box / "Error closing file .wav", {.audio = "sine"});
  const auto convert_to = [&](const std::string& output) {
    return must(run_tool("ffmpeg", {"-y", "-i", sound, "-f", "wav", output}, ToolJob::transcode))
        .status;
  };
  // Every write to /dev/full fails as on a full disk, while /dev/null accepts the same output and
  // serves as the counter-check.
  EXPECT_FALSE(convert_to("/dev/full").success());
  EXPECT_TRUE(convert_to("/dev/null").success());
}

}  // namespace
}  // namespace kivo::test
