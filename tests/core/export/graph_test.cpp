#include <limits>
#include <regex>

#include <gmock/gmock.h>

#include "export/edit.h"
#include "export/graph/audio_chain.h"
#include "export/graph/export_graph.h"
#include "export/graph/layer.h"
#include "export/graph/text_font.h"
#include "export/graph/text_placement.h"
#include "support/results.h"
#include "utils/text.h"

namespace kivo::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t found = 0;
  for (std::size_t at = 0; (at = text.find(piece, at)) != std::string::npos; ++at) ++found;
  return found;
}

class ExportGraphText : public testing::Test {
 protected:
  Result<ExportGraph> build() const {
    return build_export_filter_graph(edit.project, config, environment);
  }

  std::vector<std::string> statements() const {
    const ExportGraph built = must(build());
    const auto pieces = split(built.graph, ';');
    return {pieces.begin(), pieces.end()};
  }

  /// A minute of video at the export's size and rate, in its colours.
  static constexpr SourceFacts plain_hd{.is_plain_bt709 = true,
                                        .frame_rate = 30,
                                        .width = 1920,
                                        .height = 1080,
                                        .duration_ms = 60000};

  Edit edit;
  ExportConfig config{"out.mp4", 1920, 1080, 30, 23};
  ExportEnvironment environment;
};

TEST_F(ExportGraphText, AnEmptyProjectIsTenSecondsOfCanvas) {
  config.fps = 29.97;
  const ExportGraph built = must(build());
  EXPECT_EQ(built.graph,
            "color=c=black:s=1920x1080:r=29.97,format=yuv420p,trim=end_frame=300[v_base];"
            "[v_base]format=yuv420p[v_out]");
  EXPECT_EQ(built.total_seconds, 10);
  EXPECT_FALSE(built.has_audio);
  EXPECT_FALSE(built.subtitles);
}

TEST_F(ExportGraphText, AVideoWithMusic) {
  edit.add("video", "clip.mp4", 0, 5000);
  edit.add("music", "song.mp3", 1000, 3000, 2000);
  EXPECT_THAT(
      statements(),
      ElementsAre(
          // Each frame of the file gets the moment that it is shown, and `fps` chooses the last
          // one at or before each frame of the export; the picture of the last frame, at 4.967
          // s, ends the cut.
          "[0:v]setsar=1,settb=AVTB,select='gte(t,-0.100000)*lt(t,4.975000)',"
          "setpts='(gte(T,-0.100000)*(-0.000333+max(0,(T-0.000000)/1.000000)))/TB',"
          "fps=30:start_time=-0.000000100:round=up,tpad=stop_mode=clone:stop=150[v_sar_0]",
          "[v_sar_0]trim=start=0.008333:end=5.008333[v_in_0_0]",
          "[v_in_0_0]scale=1920:1080:force_original_aspect_ratio=decrease:"
          "flags=lanczos+accurate_rnd+full_chroma_int,format=rgba,pad=1920:1080:0.000-(iw-1920.000)"
          "/2:0.000-(ih-1080.000)/2:"
          "color=black@0.0,scale=out_color_matrix=bt709:flags=area,format=yuva420p,"
          "format=yuv420p,setsar=1[v_seg_track-video_0]",
          "[v_seg_track-video_0]concat=n=1:v=1:a=0,setpts=N/(30*TB)[v_base]",
          "[0:a]atrim=start=0.000:end=5.000,aresample=48000,asetpts=N/SR/TB,"
          "apad=whole_len=240000,atrim=end_sample=240000[a_seg_track-video_0]",
          "[a_seg_track-video_0]concat=n=1:v=0:a=1[a_lane_track-video]",
          "anullsrc=r=48000:cl=stereo,atrim=end_sample=48000[a_gap_track-music-1_0]",
          "[1:a]atrim=start=1.000:end=4.000,aresample=48000,asetpts=N/SR/TB,"
          "apad=whole_len=144000,atrim=end_sample=144000[a_seg_track-music-1_0]",
          "[a_gap_track-music-1_0][a_seg_track-music-1_0]concat=n=2:v=0:a=1[a_lane_track-music-1]",
          "[v_base]format=yuv420p[v_out]",
          "[a_lane_track-video][a_lane_track-music-1]amix=inputs=2:normalize=0[a_out]"));
  EXPECT_THAT(must(build()).inputs,
              ElementsAre(ExportInput{"clip.mp4", 0, 6}, ExportInput{"song.mp3", 1, 5}));
}

TEST_F(ExportGraphText, AnAdjustedPictureInPictureAndItsLog) {
  KivoClip& clip = edit.add("pip", "clip.mp4", 2000, 3000, 500);
  clip.speed = 1.5;
  clip.layout = {.x = 0.6, .y = 0.1, .w = 641.0 / 1920, .h = 0.3, .rotation = 0.5, .opacity = 0.8};
  clip.video_adjustments = {.brightness = 90, .contrast = 50.0005, .temperature = 300};
  clip.audio_adjustments = {.fade_in = 1, .fade_out = 3, .volume = 80, .reverb = "warm"};
  EXPECT_THAT(
      statements(),
      testing::IsSupersetOf(
          // On black, fading darkens; the turned picture is cut to the canvas and padded.
          {"[v_in_0_0]scale=642:324:flags=lanczos+accurate_rnd+full_chroma_int,format=rgba,"
           "lutrgb=r='round(clip(clip(val+-25.500,0,255)*2.000,0,255))':"
           "g='round(clip(val+-25.500,0,255))':b='round(clip(clip(val+-25.500,0,255)*0.000,0,255))'"
           ","
           "colorchannelmixer=rr=0.800:gg=0.800:bb=0.800:aa=0.800,rotate=0.5:ow=720:oh=594:c=none,"
           "crop=720:567:0:27,pad=1920:1080:1113:0:color=black@0.0,"
           "scale=out_color_matrix=bt709:flags=area,format=yuva420p,format=yuv420p,setsar=1"
           "[v_seg_track-pip-1_0]",
           // The echo rings on for three seconds after the clip.
           "[0:a]atrim=start=0.500:end=5.000,aresample=48000,asetpts=N/SR/TB,atempo=1.500,"
           "apad=whole_len=144000,atrim=end_sample=144000,volume=0.800,afade=t=in:st=0.000:d=1.000,"
           "aecho=0.8:0.9:1800|3000:0.4|0.3,apad=whole_len=288000,atrim=end_sample=288000"
           "[a_seg_track-pip-1_0]"}));
  EXPECT_THAT(
      must(build()).log,
      ElementsAre(
          "[Export] Adding brightness (RGB lutrgb): offset=-25.500 for clip pip0",
          "[Export] Adding temperature (RGB lutrgb): r_mult=2.000, b_mult=0.000 for clip pip0",
          "[Export] Adding opacity filter: colorchannelmixer=aa=0.800 for clip pip0",
          "[Export] Adding volume filter: 0.800 for clip pip0",
          "[Export] Adding fade in filter: 1.000s at 2.000s for clip pip0",
          "[Export] Adding reverb filter: warm for clip pip0"));
}

TEST_F(ExportGraphText, ADefaultTextIsDrawnOnce) {
  edit.add_text("", 0, 3000).content.reset();
  EXPECT_THAT(
      statements(),
      ElementsAre(
          "color=c=black:s=1920x1080:r=30,format=yuv420p,trim=end_frame=90"
          "[v_texts_track-text-1_0]",
          "color=c=black@0.0:s=768x216:r=30,trim=end_frame=1,format=rgba[v_txt_bg_track-text-1_0]",
          "color=c=black@0.0:s=768x216:r=30,trim=end_frame=1,format=rgba[v_txt_raw_track-text-1_0]",
          "[v_txt_raw_track-text-1_0]drawtext=text='Text':fontfile='C\\:/Windows/Fonts/msyh.ttc'"
          ":fontcolor=0xffffff:fontsize=50:x=(768.0-tw)/2:y=129.8-ascent:borderw=4"
          ":bordercolor=0x409eff [v_txt_line_track-text-1_0_0]",
          "[v_txt_bg_track-text-1_0][v_txt_line_track-text-1_0_0]overlay=x=0:y=0:format=auto,"
          "scale=out_color_matrix=bt709:flags=area,format=yuva420p[v_txt_comp_track-text-1_0]",
          // Laid on the track's frames for its stretch, and held there.
          "[v_texts_track-text-1_0][v_txt_comp_track-text-1_0]overlay=x=576.000-(w-768.000)/2"
          ":y=432.000-(h-216.000)/2:enable='between(n,0,89)'[v_texts_track-text-1_1]",
          "[v_texts_track-text-1_1]format=yuv420p[v_out]"));
}

TEST_F(ExportGraphText, ClipsShareAnOpeningOnlyWhereFewFramesLieBetweenThem) {
  edit.add("video", "a.mp4", 0, 1000, 60000);
  edit.add("pip", "a.mp4", 1000, 1000, 62000);    // a second on, on another track
  edit.add("video", "a.mp4", 2000, 1000, 65500);  // too far on
  edit.add("video", "a.mp4", 3000, 1000, 61500);  // back
  edit.add("video", "b.ts", 4000, 1000, 30000);
  edit.add("video", "b.ts", 5000, 1000, 35000);  // far on, but a new opening would start at 0
  environment.sources["b.ts"].seeks_exactly = false;
  const ExportGraph built = must(build());
  EXPECT_THAT(built.inputs, ElementsAre(ExportInput{"a.mp4", 59, 5}, ExportInput{"a.mp4", 65, 3},
                                        ExportInput{"a.mp4", 61, 3}, ExportInput{"b.ts", 0, 37}));
  // Each part runs from where the last clip's ended, and the clip drops what lies before its own
  // stretch. Nothing goes to a sink, which FFmpeg would feed through the parts still to come.
  EXPECT_THAT(statements(),
              testing::IsSupersetOf({"[v_sar_0]segment=timestamps=1.008333[v_part_0_0][v_part_0_1]",
                                     "[v_part_0_0]trim=start=0.008333:end=1.008333[v_in_0_0]",
                                     "[v_part_0_1]trim=end=2.008333[v_in_0_1]",
                                     "[3:a]asegment=timestamps=31.000000[a_part_3_0][a_part_3_1]",
                                     "[a_part_3_1]atrim=start=35.000000:end=36.000000[a_in_3_1]"}));
  EXPECT_THAT(built.graph, testing::Not(HasSubstr("nullsink")));
  // The frame shown at a clip's start may lie a frame before its in point, a slow source's
  // where the rate is not known.
  EXPECT_THAT(statements(),
              Contains(StartsWith("[2:v]setsar=1,settb=AVTB,select='gte(t,0.400000)*"
                                  "lt(t,1.475000)',setpts='(gte(T,0.400000)*(2.999667+max(0,"
                                  "(T-0.500000)/1.000000)))/TB',fps=30:start_time=2.999999900")));
  EXPECT_THAT(statements(), Contains(StartsWith("[a_in_3_1]atrim=start=35.000:end=36.000,")));
}

TEST_F(ExportGraphText, OnceOpeningsWouldKeepTooManyFramesClipsShareTheNearestOneBefore) {
  for (std::uint64_t i = 0; i < 70; ++i) edit.add("video", "a.mp4", i * 1000, 1000, i * 10000);
  // Sources of the canvas's size, or of an unknown one, may be opened 25 times; 4K ones 6 times.
  for (const auto& [height, openings] : {std::pair{0U, 25U}, {1080U, 25U}, {2160U, 6U}}) {
    environment.sources["a.mp4"] = {.width = height * 16 / 9, .height = height};
    const auto inputs = must(build()).inputs;
    ASSERT_EQ(inputs.size(), openings) << height;
    // The last opening reads from its clip on to the end.
    EXPECT_EQ(inputs.back().seek_seconds, (openings - 1) * 10 - 1) << height;
    EXPECT_EQ(inputs.back().read_seconds, 700 - inputs.back().seek_seconds - 9 + 1) << height;
  }
}

TEST_F(ExportGraphText, ClipsThatGoOnFrameForFrameWhereTheLastEndedShareOneOpening) {
  environment.sources["a.mp4"] = plain_hd;
  // Tenths of a second are not whole frames, and their sums are not exact in binary.
  for (std::uint64_t i = 0; i < 100; ++i) edit.add("video", "a.mp4", i * 100, 100, i * 100);
  EXPECT_THAT(must(build()).inputs, ElementsAre(ExportInput{"a.mp4", 0, 11}));
}

TEST_F(ExportGraphText, APictureThatNeedsNoChangeIsWrittenAsDecoded) {
  environment.sources["a.mp4"] = plain_hd;
  edit.add("video", "a.mp4", 0, 1000);
  edit.add("video", "a.mp4", 1000, 1000, 5000).speed = 2;
  edit.add("pip", "a.mp4", 0, 1000, 20000).layout = plain_layout(0.5, 0, 0.25, 0.5);
  EXPECT_THAT(statements(),
              testing::IsSupersetOf({"[v_tmp_track-video_0]format=yuv420p[v_seg_track-video_0]",
                                     "[v_in_2_0]format=yuv420p[v_seg_track-video_1]",
                                     "[v_tmp_track-pip-1_0]scale=480:540:flags=lanczos,"
                                     "format=yuva420p,pad=1920:1080:960.000-(iw-480.000)/2:"
                                     "0.000-(ih-540.000)/2:color=black@0.0,setsar=1"
                                     "[v_seg_track-pip-1_0]"}));
  EXPECT_THAT(must(build()).graph, testing::Not(HasSubstr("rgba")));
}

TEST_F(ExportGraphText, TheWorkPerFrameFollowsTheLayersNotTheClips) {
  for (std::uint64_t i = 0; i < 200; ++i) {
    edit.add("video", "a.mp4", i * 500, 500, i * 2000);
    edit.add_text("caption", i * 500 + 100, 300);
  }
  edit.add("pip", "b.mp4", 1000, 1000).layout = plain_layout(0.25, 0.25, 0.5, 0.5);
  edit.add("pip", "b.mp4", 1500, 1000).layout = plain_layout(0, 0, 0.5, 0.5);  // overlaps
  const ExportGraph built = must(build());
  EXPECT_EQ(built.inputs.size(), 3);  // b.mp4 twice, at once
  const auto count = [&](const std::string& piece) { return occurrences(built.graph, piece); };
  // The canvas is the video track; one layer for the captions, two for the overlapping clips.
  EXPECT_EQ(count("overlay=x=0:y=0:eof_action=pass"), 3);
  EXPECT_EQ(count("concat=n=200:v=1:a=0"), 1);
  EXPECT_EQ(count(":enable='between(n,"), 200);
  EXPECT_EQ(count("amix=inputs=3:"), 1);
  // Text is drawn on a single frame, which is laid on its lane for its stretch.
  EXPECT_EQ(count("trim=end_frame=1,format=rgba"), 400);
  EXPECT_THAT(built.graph, HasSubstr("[v_lane_track-pip-1.1]"));
}

TEST_F(ExportGraphText, AlikeClipsThatGoOnFromOneAnotherShareOneChain) {
  const auto boxed = [&](std::uint64_t start_ms, double speed) -> KivoClip& {
    KivoClip& clip = edit.add("pip", "a.mp4", start_ms, 1000, start_ms * 2);
    clip.layout = plain_layout(0.1, 0.1, 0.4, 0.4);
    clip.layout->rotation = 0.3;
    clip.speed = speed;
    return clip;
  };
  for (std::uint64_t i = 0; i < 50; ++i) boxed(i * 1000, i % 2 == 0 ? 2 : 0.5);
  boxed(50000, 1).video_adjustments = VideoAdjustments{.brightness = 120};
  boxed(51000, 1);
  boxed(53000, 1);  // after a gap
  edit.add("pip", "still.png", 54000, 1000);
  edit.add("pip", "still.png", 55000, 1000);
  environment.sources["still.png"] = {.is_still = true, .width = 640, .height = 480};
  const ExportGraph built = must(build());
  const auto count = [&](const std::string& piece) { return occurrences(built.graph, piece); };
  // The fifty with the adjusted one, which is adjusted for its stretch only, and the one back to
  // plain; then the one after the gap.
  EXPECT_EQ(count("rotate="), 2);
  EXPECT_EQ(count("concat=n=52:v=1:a=0"), 1);
  EXPECT_THAT(built.graph, HasSubstr("b='round(clip(val+51.000,0,255))'"
                                     ":enable='between(n,1500,1529)'"));
  // Frames are chosen once for each opening, before they are dealt out; the clip after the gap
  // lies too far on in the file to share the first.
  EXPECT_EQ(count(":round=up"), 2);
  // Stills are placed once and their one frame repeated.
  EXPECT_EQ(count(",loop=loop=29:size=1"), 2);
}

TEST_F(ExportGraphText, PhotosThatFollowEachOtherAlikeAreReadInOneOpening) {
  for (std::uint64_t i = 0; i < 4; ++i) {
    const std::string photo = fmt::format("photo{}.jpg", i);
    environment.sources[photo] = {
        .is_still = true, .width = 4000, .height = 3000, .pixel_format = "yuvj420p"};
    edit.add_silent("video", photo, i * 3000, 3000);
  }
  environment.sources["photo3.jpg"].is_turned = true;  // FFmpeg would turn them all like the first
  const ExportGraph built = must(build());
  EXPECT_THAT(built.inputs,
              ElementsAre(ExportInput{.path = "photo0.jpg",
                                      .stills = {"photo0.jpg", "photo1.jpg", "photo2.jpg"}},
                          ExportInput{"photo3.jpg"}));
  // Each photo is due at the start of its slot, and stays there until the next one is.
  EXPECT_THAT(statements(), Contains(HasSubstr(",settb=AVTB,setpts='((eq(N,0)*-0.000333)+((eq(N,1)"
                                               "*2.999667)+(eq(N,2)*5.999667)))/TB'")));
  EXPECT_EQ(occurrences(built.graph, ",loop=loop="), 1);
}

TEST_F(ExportGraphText, ClipsThatAddNothingStillCountForPositionsAndLength) {
  edit.add("video", "deleted.mp4", 0, 1000);
  edit.project.assets.clear();
  edit.add_silent("video", "shown.mp4", 1000, 1000);
  edit.add("pip", "hidden.mp4", 0, 7000);
  edit.track("pip").hidden = true;
  edit.add("music", "odd.mp3", 0, 1000);
  edit.track("music").kind = "Music";
  const ExportGraph built = must(build());
  EXPECT_THAT(built.inputs, ElementsAre(ExportInput{"shown.mp4", 0, 2}));
  EXPECT_EQ(built.total_seconds, 7);
  EXPECT_THAT(built.graph, HasSubstr("[v_seg_track-video_1]"));
  EXPECT_THAT(built.graph, HasSubstr("trim=end_frame=150[v_gap_track-video_2]"));
  EXPECT_FALSE(built.has_audio);
}

TEST_F(ExportGraphText, AColourCannotAddOptionsOrFilters) {
  edit.add_text("a", 0, 1000).layout = {.w = 1,
                                        .h = 1,
                                        .text_color = "#fff:textfile=/x",
                                        .background_color = "#fff[a],movie=/x",
                                        .outline_color = "f'[b]"};
  const std::string graph = must(build()).graph;
  EXPECT_THAT(graph, HasSubstr(R"(:fontcolor='0xfff\:textfile\=/x':)"));
  EXPECT_THAT(graph, HasSubstr(R"(color=c='0xfff[a],movie\=/x80':)"));
  EXPECT_THAT(graph, HasSubstr(R"(:bordercolor='0xf\'\''[b]' )"));
}

TEST_F(ExportGraphText, ASpeedMustBePositiveAndFinite) {
  using Limits = std::numeric_limits<double>;
  KivoClip& clip = edit.add("music", "song.mp3", 0, 1000);
  for (const double speed : {0.0, -1.0, Limits::infinity(), Limits::quiet_NaN()}) {
    clip.speed = speed;
    EXPECT_EQ(error_of(build()), "Clip speed must be a positive number. clip='music0'") << speed;
  }
}

TEST_F(ExportGraphText, CuesAreCutToTheirClipSortedStablyAndTimedToTheirFrames) {
  environment.subtitle_path = "/tmp/cues.ass";
  edit.add_cues({{61001, 400000000, "Long"}, {1000, 3500, "Two\nlines"}, {0, 500, "Trimmed"}}, 500,
                359999500);
  KivoClip& single = edit.add_cues({}, 1000, 800);
  single.subtitle_items.reset();
  single.content = "Single";
  edit.add_cues({}, 0, 1000).content = "SRT Subtitles";
  const std::string script = must(build()).subtitles.value_or("");
  // The script's times are in hundredths: each lies just before the frame of the page's.
  std::vector<std::string> lines;
  const std::regex fill(R"(Dialogue: 1,([^,]+,[^,]+),.*\\pos\(960\.0,([\d.]+)\).*\}(.*))");
  for (const std::string_view line : split(script, '\n')) {
    std::match_results<std::string_view::const_iterator> found;
    if (std::regex_match(line.begin(), line.end(), found, fill)) {
      lines.push_back(fmt::format("{} {} {}", found[1].str(), found[2].str(), found[3].str()));
    }
  }
  EXPECT_THAT(
      lines,
      ElementsAre("0:00:00.99,0:00:03.49 917.0 Two", "0:00:00.99,0:00:03.49 981.8 lines",
                  "0:00:00.99,0:00:01.79 981.8 Single", "0:01:01.03,99:59:59.99 981.8 Long"));
  EXPECT_THAT(statements(), Contains("[v_base]ass='/tmp/cues.ass'[v_sub_final]"));
}

TEST(ExportTempo, ASpeedIsSplitIntoFactorsFromHalfToDouble) {
  for (const auto& [speed, chain] :
       std::vector<std::pair<double, std::string>>{{1.0005, ""},
                                                   {2, ",atempo=2.000"},
                                                   {6.25, ",atempo=2.0,atempo=2.0,atempo=1.562"},
                                                   {0.5, ",atempo=0.500"},
                                                   {0.3, ",atempo=0.5,atempo=0.600"}}) {
    EXPECT_EQ(atempo_chain(speed), chain);
  }
}

TEST(ExportFont, BoldNeedsTheDefaultFont) {
  const std::string bold_file = "C:/Windows/Fonts/msyhbd.ttc";
  const std::vector<std::pair<ClipLayout, Result<std::string>>> cases{
      {{.font_file = "\u3000"}, R"(C:\Windows\Fonts\msyh.ttc)"},
      {{.font_weight = "700", .font_file = " /fonts/a.ttf "}, "/fonts/a.ttf"},
      {{.font_weight = "BOLD"}, bold_file},
      {{.font_weight = "bold", .font_file = R"(D:\MSYH.TTC)"}, bold_file},
      {{.font_weight = "bold", .font_family = " microsoft YaHei", .font_file = "a.ttf"}, bold_file},
      {{.font_weight = "bold", .font_family = "Mine", .font_file = "msyh.ttc"},
       fail("Bold export requires a real bold font file. family='Mine', file='msyh.ttc'")}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_TRUE(choose_text_font_file(cases[i].first) == cases[i].second) << "case " << i;
  }
}

TEST(ExportTextPlacement, EachLayoutPlacesItsRuns) {
  // At half the reference width: a box of 400 x 200, a font of 50 and lines 60 apart, whose
  // baseline lies 45 below their top. "_" marks a y that is a baseline.
  const auto place = [](ClipLayout layout, const std::string& align, bool measured) {
    layout.w = 400.0 / 960;
    layout.h = 0.5;
    layout.font_size = 101;
    layout.text_align = align;
    if (measured) {
      layout.measured_text_width_ref = 200;
      layout.measured_text_height_ref = 240;
      layout.char_x_offsets_ref = {{10, 70}};
      layout.char_y_offsets_ref = {{0, 100}};
    }
    std::string placed;
    for (const TextRun& run :
         place_text("aé\nc", layout, {960, 400}, {.ascent = 0.8, .descent = 0.2}).runs) {
      placed += fmt::format("{}@{},{} ", run.text, run.x, replace_all(run.y, "-ascent", "_"));
    }
    return placed;
  };
  const ClipLayout spaced{.letter_spacing = 20};
  const ClipLayout italic{.font_style = "Italic"};
  EXPECT_EQ(place({}, "center", false), "aé@(400.0-tw)/2,85.0_ c@(400.0-tw)/2,145.0_ ");
  EXPECT_EQ(place({.line_height = 2}, "right", true), "aé@400.0-tw,105.0_ c@400.0-tw,205.0_ ");
  EXPECT_EQ(place(spaced, "right", false), "a@0.0,85.0_ é@60.0,85.0_ c@0.0,145.0_ ");
  EXPECT_EQ(place(spaced, "right", true), "a@305.0,85.0_ é@335.0,85.0_ c@300.0,145.0_ ");
  EXPECT_EQ(place(spaced, "vertical-left", false), "a@62.5,83.0_ é@62.5,144.0_ c@2.5,83.0_ ");
  EXPECT_EQ(place(italic, "vertical-right", false), "a@355.0,93.0_ é@365.8,144.0_ c@295.0,93.0_ ");
  EXPECT_EQ(place(italic, "vertical-center", true),
            "a@240.0-tw/2,84.0_ é@249.0-tw/2,134.0_ c@180.0-tw/2,84.0_ ");
}

}  // namespace
}  // namespace kivo::test
