/*
 * Runs ffprobe on small files made with ffmpeg and compares the parsed result with what went into
 * them. The last test skips the tools: it hands short handwritten reports to the report reader,
 * which makes odd values easy to try. Both routes end in the same media description, often written
 * out as JSON so that an absent value shows as null. Each test that makes files starts with its
 * own Sandbox, and the files lie inside it.
 */
#include "lib/media/probe.h"

#include <gmock/gmock.h>

#include "json/write.h"
#include "lib/media/probe_report.h"
#include "support/media.h"
#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// The path is fixed to "p", as the cases look at other members only. A report that is not JSON
// fails in must, before it reaches the reader.
std::string described(std::string_view report) {
  return json::write(read_probe_report("p", must(json::parse(report))));
}

// A missing video stream, width or height makes value() throw, so the test fails there instead of
// comparing a half-empty size.
std::string displayed_size(const std::string& path) {
  const MediaStreamInfo video = must(probe_media(path)).video.value();
  return fmt::format("{}x{}", video.width.value(), video.height.value());
}

TEST(Probe, DescribesAVideoWithSound) {
  const Sandbox box;
  const std::string path = make_media(box / "假期 1.mp4", {"testsrc2=s=64x48:r=25", "sine", 2});
  const MediaInfo info = must(probe_media(path));
  // The whole answer is compared, so a member added, renamed or reordered shows here. The expected
  // bit rate follows from the file: size in bytes times 8 bits, over 2 seconds, is size times 4.
  EXPECT_EQ(
      json::write(info),
      fmt::format(R"({{"path":"{}","format_name":"mov,mp4,m4a,3gp,3g2,mj2",)"
                  R"("format_long_name":"QuickTime / MOV","duration_ms":2000,"bit_rate":{},)"
                  R"("size_bytes":{},"video":{{"codec_type":"video","codec_name":"h264",)"
                  R"("codec":"h264","width":64,"height":48,"fps":25.0,"sample_rate":null,)"
                  R"("channels":null}},"audio":{{"codec_type":"audio","codec_name":"aac",)"
                  R"("codec":"aac","width":null,"height":null,"fps":null,"sample_rate":44100,)"
                  R"("channels":1}},"streams_count":2,"is_image":false}})",
                  path, fs::file_size(path) * 4, fs::file_size(path)));
}

TEST(Probe, CoverArtMakesNeitherASongNorAFilmAPicture) {
  const Sandbox box;
  const std::string cover = make_image(box / "cover.png", "color=s=16x16");
  // Both inputs are copied without coding them again. The recipes make one stream each, so the
  // cover becomes output stream 1, which is the one marked as an attached picture.
  const auto with_cover = [&](const std::string& name, const MediaRecipe& recipe) {
    ffmpeg({"-i", make_media(box / name, recipe), "-i", cover, "-map", "0", "-map", "1", "-c",
            "copy", "-disposition:1", "attached_pic", box / ("covered-" + name)});
    return must(probe_media(box / ("covered-" + name)));
  };

  const MediaInfo song = with_cover("song.mp3", {.audio = "sine"});
  // The cover still counts as a stream, though it is not reported as the song's video.
  EXPECT_EQ(song.streams_count, 2);
  EXPECT_FALSE(song.is_image);
  EXPECT_FALSE(song.video);
  EXPECT_TRUE(song.audio);

  const MediaInfo film = with_cover("film.mp4", {.video = "testsrc2=s=64x48"});
  EXPECT_EQ(film.streams_count, 2);
  EXPECT_FALSE(film.is_image);
  // 64 is the film's own width; 16 would mean that the cover had been taken for the video.
  EXPECT_EQ(film.video.value().width, 64);
}

TEST(Probe, ReportsRotatedVideosAndPhotosAsTheyAreDisplayed) {
  const Sandbox box;
  const std::string video = make_media(box / "stored.mp4", {.video = "testsrc2=s=64x48"});
  // A quarter turn either way swaps width and height, a half turn leaves them as they were.
  for (const auto& [degrees, size] : {std::pair{90, "48x64"}, {180, "64x48"}, {270, "48x64"}}) {
    // The frames are copied, so they stay stored as 64x48 and only the rotation note differs.
    ffmpeg({"-i", video, "-c", "copy", "-metadata:s:v", fmt::format("rotate={}", degrees),
            box / "phone.mp4"});
    EXPECT_EQ(displayed_size(box / "phone.mp4"), size) << degrees;
  }

  using namespace std::string_view_literals;
  // The sv suffix keeps the full length; as a plain C string the block would end at its first zero
  // byte.
  constexpr auto exif_turned_right =
      "\xff\xe1\0\x22"
      "Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0"sv;
  std::string photo = contents(make_image(box / "upright.jpg"));
  EXPECT_EQ(displayed_size(box / "upright.jpg"), "64x48");
  // A JPEG begins with a two-byte start marker, so the block goes in at offset 2, right behind it.
  // The pixels stay the same as in upright.jpg.
  EXPECT_EQ(displayed_size(box.write("phone.jpg", photo.insert(2, exif_turned_right))), "48x64");
}

TEST(Probe, AFileThatIsNoMediaFailsWithTheToolsOwnWords) {
  const Sandbox box;
  const std::string whole = contents(make_media(box / "whole.mp4", {.video = "testsrc2=s=64x48"}));
  // Nothing at all, plain text and the first half of a real video must all fail alike, whatever
  // the .mp4 ending promises.
  for (const std::string& path : {box.write("empty.mp4", ""), box.write("text.mp4", "hello"),
                                  box.write("cut.mp4", whole.substr(0, whole.size() / 2))}) {
    EXPECT_THAT(error_of(probe_media(path)),
                EndsWith(path + ": Invalid data found when processing input\n"));
  }
}

TEST(Probe, AnswersTheToolsVersion) {
  EXPECT_THAT(must(ffprobe_version()), StartsWith("ffprobe version "));
}

TEST(ProbeReport, ReadsWhatItCanAndLeavesTheRestAbsent) {
  // Doubled braces stand for single ones, so "size":64 becomes {"format":{"size":64}}.
  const auto format = [](std::string_view members) {
    return fmt::format(R"({{"format":{{{}}}}})", members);
  };
  // The members land inside one stream object. A case may close that object and open further
  // streams itself, as the last one does.
  const auto video = [](std::string_view members) {
    return fmt::format(R"({{"streams":[{{"codec_type":"video",{}}}]}})", members);
  };
  // Durations are cut to whole milliseconds, not rounded: 12.3456 s gives 12345. Negative and nan
  // give 0, and inf gives 2^64 - 2048, the largest double below 2^64. A sample rate of 4294967296
  // is one more than 32 bits hold and is left absent, as is a width given as text. A mean frame
  // rate of 0/0 gives way to r_frame_rate. Of two video streams the later supplies the width, and
  // the data stream after them does not.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"[]", R"("video":null,"audio":null,"streams_count":0,"is_image":false})"},
      {format(R"("duration":"12.3456")"), R"("duration_ms":12345,)"},
      {format(R"("duration":2.5)"), R"("duration_ms":2500,)"},
      {format(R"("duration":"-1")"), R"("duration_ms":0,)"},
      {format(R"("duration":"nan")"), R"("duration_ms":0,)"},
      {format(R"("duration":"inf")"), R"("duration_ms":18446744073709549568,)"},
      {format(R"("duration":"N/A")"), R"("duration_ms":null,)"},
      {format(R"("bit_rate":"+64","size":64)"), R"("bit_rate":64,"size_bytes":64,)"},
      {format(R"("bit_rate":"-5","size":"12.5")"), R"("bit_rate":null,"size_bytes":null,)"},
      {format(R"("format_name":"png_pipe")"), R"("is_image":true)"},
      {format(R"("format_name":"tiff_pipe")"), R"("is_image":true)"},
      {video(R"("width":"64","sample_rate":"4294967296")"),
       R"("width":null,"height":null,"fps":null,"sample_rate":null,)"},
      {video(R"("avg_frame_rate":"30000/1001")"), R"("fps":29.97002997002997,)"},
      {video(R"("avg_frame_rate":"0/0","r_frame_rate":"24")"), R"("fps":24.0,)"},
      {video(R"("avg_frame_rate":"1/2/3")"), R"("fps":null,)"},
      {video(R"("disposition":{"still_image":1})"), R"("is_image":true)"},
      {video(R"("disposition":{"attached_pic":1})"), R"("is_image":true)"},
      {video(R"("width":1},{"codec_type":"video","width":2},{"codec_type":"data","width":3)"),
       R"("width":2,)"},
  };
  // Most expected pieces end in a comma or brace, so a longer number with the same beginning does
  // not pass.
  for (const auto& [report, expected] : cases) {
    EXPECT_THAT(described(report), HasSubstr(expected)) << report;
  }
}

}  // namespace
}  // namespace kivo::test
