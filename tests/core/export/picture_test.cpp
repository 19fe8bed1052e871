/*
 * Builds small synthetic videos and pictures, lays them out as clips in `edit`, exports the
 * project and checks which frame or colour ends up at chosen pixels of each output frame. Timing
 * tests draw the frame number into the source as grey levels and read it back from the export; the
 * others sample points whose colour shows which clip, place, angle or adjustment won. The tests
 * share the fixture's `edit`, `config` and `sandbox`, so one that exports several projects clears
 * `edit` between them. Expected values follow from the output clock: at ten frames a second,
 * output frame i shows the moment i * 100 ms.
 */
#include <cmath>
#include <fstream>
#include <numbers>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "export/graph/export_graph.h"
#include "export/rendering.h"
#include "export/source_facts.h"
#include "json/read.h"
#include "json/write.h"
#include "platform/files.h"
#include "support/results.h"

namespace kivo::test {
namespace {

/// The preview's tests read the same table.
nlohmann::json picture_settings() {
  // KIVO_PICTURE_SETTINGS has to name a readable JSON file. If it can't be opened, the parse below
  // throws on the empty input, so a test can't go on with an empty table.
  std::ifstream file(KIVO_PICTURE_SETTINGS);
  return nlohmann::json::parse(file);
}

/// Neutral but for the settings that `settings` names.
VideoAdjustments adjustments_of(const nlohmann::json& settings) {
  // The defaults are written out as JSON, overlaid and read back, so a setting that `settings`
  // leaves out keeps its default. In a merge patch a null removes the key instead of setting it.
  nlohmann::json whole = nlohmann::json::parse(json::write(VideoAdjustments{}));
  whole.merge_patch(settings);
  return must(json::read<VideoAdjustments>(whole.dump()));
}

// Adds to the rendering fixture a source that carries its own frame numbers, the reader that gets
// them back out of an export, and a picture with a different colour in each quarter.
class ExportPicture : public RenderingTest {
 protected:
  /// Ten frames a second, each showing its number: units on the left, tens on the right.
  std::string numbered_video(const std::string& name, const std::string& size = "160x96") {
    // Each digit d becomes luma 16 + 20 * d, so 9 gives 196, still within the limited range. Eight
    // seconds make frames 0 to 79, which two digits hold. With a key frame every 25 frames and
    // none added at scene changes, a cut to frame 12 or 63 lands between key frames and can only
    // be right if decoding starts earlier and the frames before the cut are dropped.
    return make_media(
        sandbox / name,
        {.video = "color=s=" + size +
                  ":r=10,"
                  "geq=lum='16+20*if(lt(X,80),mod(N,10),floor(N/10))':cb=128:cr=128",
         .seconds = 8,
         .output_args = {"-c:v", "libx264", "-preset", "fast", "-g", "25", "-sc_threshold", "0"}});
  }

  // Exports the project as it stands and returns one number per output frame. It samples the
  // middle of each half of a 160x96 picture, so a numbered video has to fill the canvas. Black
  // reads as 0, the same as a video's first frame.
  std::vector<int> export_frame_numbers() {
    std::vector<int> numbers;
    for (const Frame& frame : export_frames()) {
      // Undoes the widening from limited to full range: digit 6 is luma 136, which shows as about
      // 140, and 140 * 219 / 255 / 20 rounds back to 6. Rounding leaves about half a step, some 11
      // levels, for coding loss. White gives 10.95, so 11 in each half and 11 + 110 = 121 in all.
      const auto digit = [&](int x) { return std::lround(frame.at(x, 48)[1] * 219.0 / 255 / 20); };
      numbers.push_back(static_cast<int>(digit(40) + 10 * digit(120)));
    }
    return numbers;
  }

  /// Red and green above blue and white.
  std::string quadrants() {
    // Red is on where "left" and "top" are both true or both false, so the bottom right quarter
    // gets red, green and blue together and turns white. Four different corners tell each
    // mirroring and quarter turn apart.
    return still(
        "color=s=160x96,format=gbrp,geq=r='255*eq(lt(X,80),lt(Y,48))':g='255*gte(X,80)'"
        ":b='255*gte(Y,48)'");
  }
};

// The clips jump forwards and backwards in one file, so reading straight on can't satisfy them.
// The arguments after the file are the start on the timeline, the length and the point in the
// source: 300 ms from 1200 ms give frames 12, 13 and 14.
TEST_F(ExportPicture, CutsAreFrameExactWhetherOrNotTheContainerCanSeek) {
  for (const char* name : {"source.mp4", "source.mkv", "source.ts"}) {
    const std::string video = numbered_video(name);
    // The project outlives each round of the loop, so without this the second container would be
    // exported along with the clips of the first.
    edit = {};
    edit.add_silent("video", video, 0, 300, 1200);
    edit.add_silent("video", video, 300, 300, 6300);
    edit.add_silent("video", video, 600, 200, 2500);
    edit.add_silent("video", video, 800, 200, 100);
    EXPECT_THAT(export_frame_numbers(), testing::ElementsAre(12, 13, 14, 63, 64, 65, 25, 26, 1, 2))
        << name;
  }
}

TEST_F(ExportPicture, CutsBetweenFilesOfOneSizeAreFrameExact) {
  const std::string a = numbered_video("a.mp4");
  const std::string b = numbered_video("b.mkv");
  edit.add_silent("video", a, 0, 300, 1200);
  edit.add_silent("video", b, 300, 300, 6300);
  // At double speed two output frames 100 ms apart lie 200 ms apart in the source, hence 25 and
  // then 27.
  edit.add_silent("video", a, 600, 200, 2500).speed = 2;
  edit.add_silent("video", b, 800, 200, 100);
  EXPECT_THAT(export_frame_numbers(), testing::ElementsAre(12, 13, 14, 63, 64, 65, 25, 27, 1, 2));
}

// Source and canvas are both 1280x720 here. The reader still samples columns 40 and 120, which are
// both in the left half of so wide a picture.
TEST_F(ExportPicture, CutsOfHdVideoThatNeedNoConversionAreFrameExact) {
  config.width = 1280;
  config.height = 720;
  const std::string video = numbered_video("source.mp4", "1280x720");
  edit.add_silent("video", video, 0, 300, 1200).layout = plain_layout(0, 0, 1, 1);
  edit.add_silent("video", video, 300, 250, 6300);
  edit.add_silent("video", video, 550, 250, 2550);
  edit.add_silent("video", video, 1000, 200, 100);
  edit.add_silent("video", video, 1200, 200, 7000).speed = 2;
  // The third clip starts between two frames, and the gap before the fifth one is black.
  EXPECT_THAT(export_frame_numbers(),
              testing::ElementsAre(12, 13, 14, 63, 64, 65, 26, 27, 0, 0, 1, 2, 70, 72));
}

TEST_F(ExportPicture, PicturesInPictureBetweenGapsAreFrameExact) {
  const std::string a = numbered_video("a.mp4");
  const std::string b = numbered_video("b.mkv");
  edit.add_silent("video", still(white), 0, 1400);
  // Gives the clip the whole canvas, because the reader samples columns 40 and 120 at row 48 and a
  // smaller box could leave them to the white still beneath.
  const auto pip = [&](const std::string& video, std::uint64_t start, std::uint64_t length,
                       std::uint64_t from) -> KivoClip& {
    KivoClip& clip = edit.add_silent("pip", video, start, length, from);
    clip.layout = plain_layout(0, 0, 1, 1);
    return clip;
  };
  pip(a, 100, 200, 1200);
  pip(b, 500, 300, 6300);
  pip(a, 1000, 200, 2500).speed = 2;
  pip(b, 1200, 100, 100);
  // The white of the canvas reads as 121.
  EXPECT_THAT(export_frame_numbers(),
              testing::ElementsAre(121, 12, 13, 121, 121, 63, 64, 65, 121, 121, 25, 27, 1, 121));
}

// An output frame shows the source frame that covers its moment, rounded down. At half speed the
// second frame asks for 5050 ms and holds 50; at 1.5 the third clip asks for 3000, 3150 and 3300
// ms, giving 30, 31 and 33.
TEST_F(ExportPicture, SpeedSkipsOrHoldsFrames) {
  const std::string video = numbered_video("source.mp4");
  edit.add_silent("video", video, 0, 400, 1000).speed = 2;
  edit.add_silent("video", video, 400, 400, 5000).speed = 0.5;
  edit.add_silent("video", video, 800, 250, 3000).speed = 1.5;
  // After a gap, which is black.
  edit.add_silent("video", video, 1200, 200, 7000).speed = 2;
  EXPECT_THAT(export_frame_numbers(),
              testing::ElementsAre(10, 12, 14, 16, 50, 50, 51, 51, 30, 31, 33, 0, 70, 72));
}

TEST_F(ExportPicture, ALaterClipCoversAnEarlierOneThatItOverlapsOnItsTrack) {
  edit.add_silent("video", still(red), 0, 1000);
  edit.add_silent("video", still(blue), 300, 300);
  // Covers only the right half, from 500 to 700 ms. At frame 5 all three clips overlap, so the
  // left half has to show blue; at frame 6 blue has ended and the left half falls back to red.
  edit.add_silent("video", still(green), 500, 200).layout = plain_layout(0.5, 0, 0.5, 1);
  const auto frames = export_frames();
  ASSERT_EQ(frames.size(), 10);
  for (const int i : {0, 2, 7, 9}) EXPECT_THAT(frames[i].centre(), looks_like(red)) << i;
  for (const int i : {3, 4}) EXPECT_THAT(frames[i].at(120, 48), looks_like(blue)) << i;
  EXPECT_THAT(frames[5].at(120, 48), looks_like(green));
  EXPECT_THAT(frames[5].at(40, 48), looks_like(blue));
  EXPECT_THAT(frames[6].at(40, 48), looks_like(red));
  EXPECT_THAT(frames[6].at(120, 48), looks_like(green));
}

TEST_F(ExportPicture, LaterTracksCoverEarlierOnesInsideTheirBoxAndWindow) {
  edit.add_silent("video", still(red), 0, 1000);
  edit.add_silent("pip", still(blue), 300, 300);
  // The box starts at column 120 and is 80 wide, so it runs past the right edge of the canvas. In
  // time it outlasts the red still by 500 ms, which makes the export 15 frames long with black
  // where nothing covers the canvas.
  edit.add_silent("pip", still(green), 800, 700).layout = plain_layout(0.75, 0, 0.5, 0.5);
  const auto frames = export_frames();
  ASSERT_EQ(frames.size(), 15);
  EXPECT_THAT(frames[2].centre(), looks_like(red));
  EXPECT_THAT(frames[3].at(44, 28), looks_like(blue));
  // Without a layout, a clip on this track gets a box smaller than the canvas: column 44 is inside
  // it and column 34 is not.
  EXPECT_THAT(frames[3].at(34, 28), looks_like(red));
  EXPECT_THAT(frames[7].centre(), looks_like(red));
  EXPECT_THAT(frames[9].at(140, 20), looks_like(green));
  EXPECT_THAT(frames[9].at(140, 60), looks_like(red));
  EXPECT_THAT(frames[12].centre(), looks_like(black));
}

TEST_F(ExportPicture, AMutedTrackIsShownAndAHiddenOneIsNot) {
  edit.add_silent("video", still(red), 0, 200);
  edit.add_silent("pip", still(blue), 0, 200);
  edit.track("video").muted = true;
  edit.track("pip").hidden = true;
  EXPECT_THAT(export_frames().at(0).centre(), looks_like(red));
}

// The second half enters at 2500 ms, where the first leaves off, just as after splitting a video.
// A still has no such moments, so these source times must not make it run out.
TEST_F(ExportPicture, ASplitStillShowsOnBothSidesOfTheCut) {
  const std::string picture = still(green);
  edit.add_silent("video", picture, 0, 500, 2000);
  edit.add_silent("video", picture, 500, 500, 2500);
  for (const Frame& frame : export_frames()) EXPECT_THAT(frame.centre(), looks_like(green));
}

TEST_F(ExportPicture, StillsThatFollowEachOtherAreEachShownForTheirSlot) {
  const std::vector<Rgb> colours{red, green, blue, white, red};
  // Holds one entry more than `colours`: the last is the end of the last clip, which the loop
  // reads as starts_ms[i + 1].
  const std::vector<std::uint64_t> starts_ms{0, 300, 500, 550, 800, 1000};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    edit.add_silent("video", still(colours[i]), starts_ms[i], starts_ms[i + 1] - starts_ms[i]);
  }
  const auto frames = export_frames();
  // The third ends, and the fourth starts, between two frames: the frame goes to the third.
  const std::vector<Rgb> shown{red, red, red, green, green, blue, white, white, red, red};
  ASSERT_EQ(frames.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_THAT(frames[i].centre(), looks_like(shown[i])) << "frame " << i;
  }
}

TEST_F(ExportPicture, PhotosOfDifferentSizesAndFormatsFollowingEachOtherAreEachFittedInTheirSlot) {
  const auto photo = [&](const std::string& name, const std::string& source,
                         const std::string& format) {
    const std::filesystem::path path = sandbox / name;
    ffmpeg({"-f", "lavfi", "-i", source, "-frames:v", "1", "-pix_fmt", format, path.string()});
    return path.string();
  };
  // Wide, red beside green; tall, blue above white; square and grey.
  edit.add_silent(
      "video",
      photo("wide.jpg", "color=s=64x32,geq=r='255*lt(X,32)':g='255*gte(X,32)':b=0", "yuvj420p"), 0,
      100);
  edit.add_silent(
      "video",
      photo("tall.jpg", "color=s=32x64,geq=r='255*gte(Y,32)':g='255*gte(Y,32)':b=255", "yuvj444p"),
      100, 100);
  edit.add_silent("video", photo("square.png", "color=c=gray:s=48x48", "rgb24"), 200, 100);
  const auto frames = export_frames();
  ASSERT_EQ(frames.size(), 3);
  // The wider tolerance of 40 leaves room for the loss of JPEG coding and for scaling; the colours
  // compared are much further apart than that.
  EXPECT_THAT(frames[0].at(40, 48), looks_like(red, 40));
  EXPECT_THAT(frames[0].at(120, 48), looks_like(green, 40));
  EXPECT_THAT(frames[0].at(80, 2), looks_like(black, 40));  // fitted 160 x 80
  EXPECT_THAT(frames[1].at(80, 20), looks_like(blue, 40));
  EXPECT_THAT(frames[1].at(80, 76), looks_like(white, 40));
  EXPECT_THAT(frames[1].at(40, 48), looks_like(black, 40));  // fitted 48 x 96
  EXPECT_THAT(frames[2].at(80, 48), looks_like(Rgb{128, 128, 128}, 40));
  EXPECT_THAT(frames[2].at(20, 48), looks_like(black, 40));  // fitted 96 x 96
}

/// A JPEG of `source` that says: turn a quarter clockwise.
std::string turned_photo(const std::string& path, const std::string& source) {
  std::string turned = must(read_file(make_image(path, source)));
  // The length is given because the text contains zero bytes, at the first of which a plain
  // conversion from a literal would stop.
  const std::string tiff{"II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0", 26};
  const std::string exif = "Exif" + std::string(2, '\0') + tiff;
  // The segment goes in after the two bytes that open a JPEG file. Its length field counts itself
  // but not the marker: 4 + 2 + 26 bytes of content plus 2 make 34. The high byte is fixed at
  // zero, so the content can't grow past 253 bytes without changing this line.
  turned.insert(2, std::string{'\xff', '\xe1', '\0', static_cast<char>(exif.size() + 2)} + exif);
  must(replace_file(path, turned));
  return path;
}

TEST_F(ExportPicture, APhotoWithAnOrientationIsTurnedAmongPhotosWithout) {
  const std::string halves =
      "color=s=64x32,format=rgb24,geq=r='255*lt(X,32)':g='255*gte(X,32)':b=0";
  const std::string upright = make_image(sandbox / "upright.jpg", halves);
  const std::string turned = turned_photo(sandbox / "turned.jpg", halves);
  for (int i = 0; i < 3; ++i) edit.add_silent("video", i == 1 ? turned : upright, i * 100, 100);
  const auto frames = export_frames();
  ASSERT_EQ(frames.size(), 3);
  // This point tells the two cases apart. Upright, column 70 is in the left, red half; turned
  // clockwise, the left end comes to the top, so row 76 belongs to the green end.
  for (const int i : {0, 2}) EXPECT_THAT(frames[i].at(70, 76), looks_like(red, 40)) << i;
  EXPECT_THAT(frames[1].at(70, 20), looks_like(red, 40));
  EXPECT_THAT(frames[1].at(70, 76), looks_like(green, 40));
}

TEST_F(ExportPicture, PhotosTurnedAlikeShareAnOpeningAndShowAsEachAlone) {
  std::vector<std::string> photos;
  for (const char* colour : {"red", "0x2080f0", "yellow"}) {
    photos.push_back(turned_photo(
        sandbox / fmt::format("turned-{}.jpg", photos.size()),
        fmt::format("color=s=64x32:c={},format=rgb24,geq=r='r(X,Y)*lt(X,40)':g='g(X,Y)':b='b(X,Y)'",
                    colour)));
  }
  for (std::size_t i = 0; i < photos.size(); ++i) edit.add_silent("video", photos[i], i * 100, 100);
  ExportEnvironment environment;
  // The graph is built here directly, outside the export, so the facts of each photo have to be
  // gathered first and stored under the same path that its clip uses.
  for (const std::string& photo : photos)
    environment.sources[photo] = must(read_source_facts(photo));
  // Three files behind a single input show that the photos really are opened together. Without
  // this check the comparison below could pass with an input for each photo.
  EXPECT_THAT(must(build_export_filter_graph(edit.project, config, environment)).inputs,
              testing::SizeIs(1));
  const std::vector<Frame> shown = export_frames();
  ASSERT_EQ(shown.size(), photos.size());
  for (std::size_t i = 0; i < photos.size(); ++i) {
    edit = {};
    edit.add_silent("video", photos[i], 0, 100);
    const std::vector<Frame> alone = export_frames();
    ASSERT_EQ(alone.size(), 1U);
    int most = 0;
    for (std::size_t k = 0; k < alone[0].rgb.size(); ++k) {
      // The bytes are widened as unsigned because char may be signed: 200 would otherwise read as
      // -56 and the difference from 100 would come out as 156 instead of 100.
      most = std::max(most, std::abs(static_cast<unsigned char>(shown[i].rgb[k]) -
                                     static_cast<unsigned char>(alone[0].rgb[k])));
    }
    // Within what the stills of any sequence differ from one shown alone: they are fitted as
    // they come.
    EXPECT_LE(most, 2) << i;
  }
  // Turned: 48 x 96 in the middle, its right-hand end at the bottom.
  EXPECT_THAT(shown[0].at(80, 20), looks_like(red, 40));
  EXPECT_THAT(shown[0].at(80, 80), looks_like(black, 40));
  EXPECT_THAT(shown[0].at(20, 48), looks_like(black, 8));
}

TEST_F(ExportPicture, AVideoInTheExportsColoursKeepsThemInABoxAndFillsItExactly) {
  constexpr Rgb colour{32, 192, 64};
  const std::string video =
      make_media(sandbox / "boxed.mp4",
                 {.video = "color=0x20c040:s=160x96:r=10,format=rgb24,scale=out_color_matrix=bt709,"
                           "format=yuv420p",
                  .output_args = {"-colorspace", "bt709"}});
  edit.add_silent("video", still(red), 0, 300);
  edit.add_silent("pip", video, 0, 300).layout = plain_layout(0.5, 0.5, 0.5, 0.5);
  for (const Frame& frame : export_frames()) {
    EXPECT_THAT(frame.at(120, 72), looks_like(colour));
    // The box begins at (80, 48). This point is three pixels inside its corner and the next is
    // four outside, so a box that is shifted or too small fails; the looser tolerance allows for
    // colour blending near the edge.
    EXPECT_THAT(frame.at(83, 51), looks_like(colour, 24));
    EXPECT_THAT(frame.at(76, 44), looks_like(red, 24));
    EXPECT_THAT(frame.at(120, 40), looks_like(red));
  }
}

TEST_F(ExportPicture, PicturesThatTheirLaneLaysInOnePlaceLandWhereEachAloneWould) {
  // Sharp and coloured, so that a pixel or a chroma sample out of place shows.
  const auto source = [&](const std::string& name, int rate) {
    return make_media(sandbox / name,
                      {.video = fmt::format("testsrc2=s=160x96:r={}", rate), .seconds = 2});
  };
  const std::string frame_for_frame = source("framed.mp4", 10);
  const std::string on_the_clock = source("clocked.mp4", 25);
  const std::string backdrop = still("testsrc2=s=160x96,hue=h=90");
  // 0.305 * 160 = 48.8 and 0.2 * 96 = 19.2, so the box doesn't start on a whole pixel and the
  // result depends on how the position is rounded. The box at 0.55 and 0.5 instead ends exactly at
  // the right and bottom edges.
  ClipLayout turned = plain_layout(0.305, 0.2, 0.45, 0.5);
  turned.rotation = 0.3;
  ClipLayout faded = plain_layout(0.305, 0.2, 0.45, 0.5);
  faded.opacity = 0.6;
  // At odd pixels, where the canvas's chroma grid falls between them, and at the canvas's edges.
  const std::vector<std::pair<std::string, ClipLayout>> cases{
      {frame_for_frame, plain_layout(0.305, 0.2, 0.45, 0.5)},
      {on_the_clock, plain_layout(0.55, 0.5, 0.45, 0.5)},
      {on_the_clock, plain_layout(0.305, 0.2, 0.45, 0.5)},
      {on_the_clock, turned},
      {frame_for_frame, faded},
  };
  for (const auto& [video, layout] : cases) {
    edit = {};
    edit.add_silent("video", backdrop, 0, 1000);
    edit.add_silent("pip", video, 0, 300).layout = layout;
    edit.add_silent("pip", video, 500, 300, 1000).layout = layout;
    const auto laid_by_lane = export_frames();
    // A still after them has each clip of the lane placed by its own chain.
    edit.add_silent("pip", still(red), 900, 100).layout = plain_layout(0, 0, 0.25, 0.25);
    const auto each_alone = export_frames();
    // Frames 0, 2, 5 and 7 are the first and last of the two clips, and 3 lies in the gap between
    // them. Frame 9 has to stay out, since the added still shows there in one export only.
    for (const int i : {0, 2, 3, 5, 7}) {
      const std::string& a = laid_by_lane.at(i).rgb;
      const std::string& b = each_alone.at(i).rgb;
      std::size_t far = 0;
      for (std::size_t k = 0; k < a.size(); ++k) {
        far += std::abs(static_cast<unsigned char>(a[k]) - static_cast<unsigned char>(b[k])) > 8;
      }
      // A few bytes may differ by more than 8, but a picture that is out of place changes far
      // more. At 160x96 a frame has 46080 bytes, so fewer than 92 may be that far off.
      EXPECT_LT(far, a.size() / 500) << video << " frame " << i;
    }
  }
}

TEST_F(ExportPicture, PicturesAndVideosKeepTheirColour) {
  constexpr Rgb colour{32, 192, 64};
  // The matrix is used twice, to convert the pixels and to tag the stream. The two have to agree,
  // or the file would describe its colours wrongly and the test would measure that.
  const auto video = [&](const std::string& matrix) {
    return make_media(
        sandbox / (matrix + ".mp4"),
        {.video = "color=0x20c040:s=160x96:r=10,format=rgb24,scale=out_color_matrix=" + matrix +
                  ",format=yuv420p",
         .output_args = {"-colorspace", matrix}});
  };
  const std::string jpeg =
      make_image(sandbox / "photo.jpg", "color=0x20c040:s=160x96,format=rgb24");
  std::uint64_t start_ms = 0;
  for (const std::string& source : {still(colour), jpeg, video("bt709"), video("smpte170m")}) {
    edit.add_silent("video", source, start_ms, 100);
    start_ms += 100;
  }
  const auto frames = export_frames();
  ASSERT_EQ(frames.size(), 4);
  for (const Frame& frame : frames) EXPECT_THAT(frame.centre(), looks_like(colour));
}

TEST_F(ExportPicture, SettingsGiveTheColoursOfTheTableThatThePreviewSharesToo) {
  const nlohmann::json table = picture_settings();
  // The input colours side by side, in stripes as wide as a quarter of the frame.
  const auto& inputs = table["inputs"];
  std::array<std::string, 3> channels;
  for (std::size_t channel = 0; channel < 3; ++channel) {
    channels[channel] = "0";
    // Works from the last stripe to the first, wrapping each test around the one before, so the
    // first stripe ends up outermost: if(lt(X,40),a,if(lt(X,80),b,...)). The order matters,
    // because column 10 also satisfies the tests of all later stripes.
    for (std::size_t i = inputs.size(); i-- > 0;) {
      channels[channel] = fmt::format("if(lt(X,{}),{},{})", 40 * (i + 1),
                                      inputs[i][channel].get<int>(), channels[channel]);
    }
  }
  const std::string picture =
      still(fmt::format("color=s=160x96,format=gbrp,geq=r='{}':g='{}':b='{}'", channels[0],
                        channels[1], channels[2]));
  const auto& cases = table["cases"];
  for (std::size_t i = 0; i < cases.size(); ++i) {
    edit.add_silent("video", picture, i * 100, 100).video_adjustments =
        adjustments_of(cases[i]["settings"]);
  }
  const auto frames = export_frames();
  ASSERT_EQ(frames.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    for (std::size_t stripe = 0; stripe < 4; ++stripe) {
      // Samples the middle of each 40-pixel stripe, at columns 20, 60, 100 and 140, away from the
      // blending at their borders. The table has to hold four input colours.
      EXPECT_THAT(frames[i].at(20 + 40 * static_cast<int>(stripe), 48),
                  looks_like(cases[i]["colours"][stripe].get<Rgb>(), 3))
          << cases[i]["settings"].dump() << ", colour " << stripe;
    }
  }
}

TEST_F(ExportPicture, ClipsOfAFileThatFollowEachOtherKeepTheirOwnSettings) {
  const std::string video = make_media(
      sandbox / "colour.mp4",
      {.video = "color=0x1e64a0:s=160x96:r=10,format=rgb24,scale=out_color_matrix=smpte170m,"
                "format=yuv420p",
       .seconds = 2,
       .output_args = {"-colorspace", "smpte170m"}});
  // One chain takes all three, each adjusted for its stretch only.
  edit.add_silent("video", video, 0, 300).video_adjustments = {.brightness = 120};
  edit.add_silent("video", video, 300, 200, 300);
  edit.add_silent("video", video, 500, 500, 500).video_adjustments = {.contrast = 75};
  const auto frames = export_frames();
  // The source is {30, 100, 160}. Brightness 120 adds 51 to each channel, giving {81, 151, 211}.
  // Contrast 75 makes the distance from 128 half as large again: 160 becomes 176, 100 becomes 86,
  // and 30 would become -19 and stops at 0.
  const std::vector<Rgb> shown{{81, 151, 211}, {81, 151, 211}, {81, 151, 211}, {30, 100, 160},
                               {30, 100, 160}, {0, 86, 176},   {0, 86, 176},   {0, 86, 176},
                               {0, 86, 176},   {0, 86, 176}};
  ASSERT_EQ(frames.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_THAT(frames[i].centre(), looks_like(shown[i], 6)) << "frame " << i;
  }
}

TEST_F(ExportPicture, SharpnessSteepensOrFlattensAnEdgeAsTheSharedTableSaysAndKeepsTransparency) {
  const nlohmann::json edge = picture_settings()["edge"];
  const int column = edge["column"];
  const std::string level =
      fmt::format("if(lt(X,{}),{},{})", column, edge["dark"].get<int>(), edge["bright"].get<int>());
  // Opaque in its upper half only.
  const std::string picture = still(
      fmt::format("color=s={}x{},format=gbrap,geq=r='{}':g='{}':b='{}':a='255*lt(Y,48)'",
                  edge["size"][0].get<int>(), edge["size"][1].get<int>(), level, level, level));
  const auto& cases = edge["cases"];
  for (std::size_t i = 0; i < cases.size(); ++i) {
    edit.add_silent("video", still(red), i * 100, 100);
    KivoClip& clip = edit.add_silent("pip", picture, i * 100, 100);
    clip.layout = plain_layout(0, 0, 1, 1);
    clip.video_adjustments = {.sharpness = cases[i]["sharpness"]};
  }
  const auto frames = export_frames();
  ASSERT_EQ(frames.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& columns = cases[i]["columns"];
    // The table lists six columns around the edge, three on each side, so offset -3 reads entry 0
    // and offset 2 reads entry 5. Picture columns are compared with canvas columns directly, which
    // holds only while the picture is shown unscaled.
    for (int offset = -3; offset < 3; ++offset) {
      const int expected = columns[offset + 3];
      EXPECT_THAT(frames[i].at(column + offset, 20), looks_like({expected, expected, expected}, 3))
          << "sharpness " << cases[i]["sharpness"] << ", column " << offset;
    }
    // Row 80 is in the transparent half, so the red still has to show through whatever the
    // sharpness.
    EXPECT_THAT(frames[i].at(40, 80), looks_like(red));
  }
}

TEST_F(ExportPicture, OpacityBlendsWithWhatLiesBelow) {
  edit.add_silent("video", still(blue), 0, 100);
  KivoClip& clip = edit.add_silent("pip", still(green), 0, 100);
  clip.layout = {.x = 0, .y = 0, .w = 1, .h = 1, .opacity = 0.75};
  // Three quarters of green over blue: 0.75 * 255 = 191 in green and 0.25 * 255 = 64 left in blue.
  EXPECT_THAT(export_frames().at(0).centre(), looks_like({0, 191, 64}));
}

TEST_F(ExportPicture, AClipIsMirroredInItsOwnFrameAndTurnedClockwiseAboutItsCentre) {
  struct Case {
    double rotation, scale_x, scale_y;
    Rgb top_left, top_right;
  };
  constexpr double quarter = std::numbers::pi / 2;
  // The last case fixes the order of the two steps. Mirrored first, the bottom left quarter is
  // white and the turn brings it to the top left; turned first and mirrored after, the top left
  // would be red.
  const std::vector<Case> cases{{0, 1, 1, red, green},
                                {0, -1, 1, green, red},
                                {0, 1, -1, blue, white},
                                {quarter, 1, 1, blue, red},
                                {quarter, -1, 1, white, green}};
  const std::string picture = quadrants();
  edit.add_silent("video", still(Rgb{90, 90, 90}), 0, 600);
  const auto add = [&](std::size_t frame, double rotation) -> ClipLayout& {
    // A length of 99 ms covers just the one output frame at the clip's start and leaves a gap of 1
    // ms before the next clip.
    return edit.add_silent("pip", picture, frame * 100, 99)
        .layout.emplace(ClipLayout{.x = 0.25, .y = 0.25, .w = 0.5, .h = 0.5, .rotation = rotation});
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ClipLayout& layout = add(i, cases[i].rotation);
    layout.scale_x = cases[i].scale_x;
    layout.scale_y = cases[i].scale_y;
  }
  add(5, quarter / 2);

  const auto frames = export_frames();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_THAT(frames.at(i).at(68, 36), looks_like(cases[i].top_left)) << "case " << i;
    EXPECT_THAT(frames.at(i).at(92, 36), looks_like(cases[i].top_right)) << "case " << i;
  }
  // The 80x48 box turned by a quarter about (80, 48) spans rows 8 to 88, so row 14 lies above the
  // box as it was before the turn.
  EXPECT_THAT(frames.at(3).at(68, 14), looks_like(blue)) << "the turned picture is not cropped";
  // Turned by 45 degrees, the picture needs a surrounding rectangle of about columns 35 to 125 and
  // rows 3 to 93. This point is inside that rectangle but outside the picture, so it shows whether
  // the filling around it hides the grey.
  EXPECT_THAT(frames.at(5).at(118, 10), looks_like({90, 90, 90})) << "its corners are transparent";
}

TEST_F(ExportPicture, ClipsOfAFileThatFollowEachOtherKeepTheirOwnPlaceAndAngle) {
  const std::string video =
      make_media(sandbox / "quadrants.mp4",
                 {.video = "color=s=160x96:r=10,format=gbrp,geq=r='255*eq(lt(X,80),lt(Y,48))'"
                           ":g='255*gte(X,80)':b='255*gte(Y,48)'",
                  .seconds = 2});
  constexpr double quarter = std::numbers::pi / 2;
  const Rgb grey{90, 90, 90};
  edit.add_silent("video", still(grey), 0, 1000);
  const auto add = [&](std::uint64_t start_ms, std::uint64_t duration_ms, double x, double y,
                       double rotation) {
    // The source time equals the start on the timeline, so the three clips read one unbroken
    // stretch of the file and differ only in place and angle.
    edit.add_silent("pip", video, start_ms, duration_ms, start_ms).layout =
        ClipLayout{.x = x, .y = y, .w = 0.5, .h = 0.5, .rotation = rotation};
  };
  // The first is turned the furthest, and the last lies partly off the canvas.
  add(0, 300, 0.25, 0.25, quarter / 2);
  add(300, 200, 0.25, 0.25, quarter);
  add(500, 500, 0.1, 0.1, -quarter);

  const auto frames = export_frames();
  ASSERT_EQ(frames.size(), 10);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_THAT(frames[i].at(69, 12), looks_like(red, 12)) << "frame " << i;
    EXPECT_THAT(frames[i].at(40, 8), looks_like(grey)) << "frame " << i;
  }
  for (std::size_t i = 3; i < 5; ++i) {
    EXPECT_THAT(frames[i].at(68, 36), looks_like(blue, 12)) << "frame " << i;
    EXPECT_THAT(frames[i].at(92, 36), looks_like(red, 12)) << "frame " << i;
    // "The last" is the clip before. Turned by 45 degrees it covered (50, 30), while this one
    // spans columns 56 to 104, so a leftover of the earlier picture would show here.
    EXPECT_THAT(frames[i].at(50, 30), looks_like(grey)) << "frame " << i << ": nothing of the last";
  }
  for (std::size_t i = 5; i < 10; ++i) {
    // A quarter turn anticlockwise about (56, 33.6) puts the picture at columns 32 to 80 and
    // brings its right-hand side, green above white, to the top. Column 92, checked below,
    // belonged to the clip before.
    EXPECT_THAT(frames[i].at(44, 14), looks_like(green, 12)) << "frame " << i;
    EXPECT_THAT(frames[i].at(68, 14), looks_like(white, 12)) << "frame " << i;
    EXPECT_THAT(frames[i].at(92, 36), looks_like(grey)) << "frame " << i << ": nothing of the last";
  }
}

TEST_F(ExportPicture, CameraFootageShowsTheFrameOfEachMomentWhetherOrNotItsSoundPlays) {
  // 50p MPEG-TS whose picture starts 45.8 ms after its sound, between two of its frames.
  constexpr double picture_delay = 0.0458;
  const std::string sound = make_media(sandbox / "sound.ac3", {"", "sine=r=48000", 4, {}});
  const std::string picture =
      make_media(sandbox / "picture.mkv", {numbered_frames("50", 200), "", 4, {"-c:v", "libx264"}});
  const std::string camera = sandbox / "camera.mts";
  // The offset applies to the input named after it, so it has to stand before the picture and not
  // before the sound. Copying the streams keeps the numbered frames and their spacing as they were
  // encoded.
  ffmpeg({"-i", sound, "-itsoffset", fmt::format("{}", picture_delay), "-i", picture, "-map", "1:v",
          "-map", "0:a", "-c", "copy", "-f", "mpegts", camera});
  config.fps = 30;
  struct Case {
    std::uint64_t in_ms;
    double speed;
    bool sounds;
  };
  for (const auto& [in_ms, speed, sounds] :
       {Case{0, 1, true}, Case{0, 1, false}, Case{1300, 0.5, true}, Case{1300, 0.5, false}}) {
    SCOPED_TRACE(fmt::format("from {} ms at {}x, {}", in_ms, speed, sounds ? "heard" : "silent"));
    edit = {};
    KivoClip& clip = edit.add("video", camera, 0, 1000, in_ms);
    clip.speed = speed;
    clip.source_audio_enabled = sounds;
    clip.layout = plain_layout(0, 0, 1, 1);
    export_frames();
    std::vector<int> expected;
    for (int k = 0; k < 30; ++k) {
      const double source = static_cast<double>(in_ms) / 1000 + k * speed / 30;
      // The frame on show is the latest that has started, each lasting 20 ms. From 1300 ms that is
      // (1.3 - 0.0458) / 0.02 = 62.7, so frame 62. Moments before the picture begins come out
      // negative and show frame 0.
      expected.push_back(
          std::max(0, static_cast<int>(std::floor((source - picture_delay) / 0.02))));
    }
    // Reads the numbers from the file that the export above has just written; the frames which
    // that call returns aren't used. Heard or silent, the same list is expected.
    EXPECT_EQ(frame_numbers(config.output_path), expected);
  }
}

}  // namespace
}  // namespace kivo::test
