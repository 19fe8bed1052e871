#include <algorithm>
#include <limits>
#include <regex>
#include <stdexcept>

#include <gmock/gmock.h>

#include "export/edit.h"
#include "export/graph/audio_chain.h"
#include "export/graph/clip_plan.h"
#include "export/graph/export_graph.h"
#include "export/graph/layer.h"
#include "export/graph/subtitles.h"
#include "export/graph/text_font.h"
#include "export/graph/text_placement.h"
#include "support/results.h"
#include "utils/text.h"

namespace kivo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

/// The node that gives a pad.
const FilterNode& making(const ExportGraph& graph, const std::string& label) {
  const auto found = std::ranges::find_if(graph.nodes, [&](const FilterNode& node) {
    return std::ranges::find(node.outputs, label) != node.outputs.end();
  });
  if (found == graph.nodes.end()) throw std::runtime_error("no node makes " + label);
  return *found;
}

std::vector<std::string> names_of(const FilterNode& node) {
  std::vector<std::string> names;
  for (const Filter& filter : node.filters) names.push_back(filter.name);
  return names;
}

/// Every filter of the graph with this name, in the order of the nodes.
std::vector<Filter> filters_named(const ExportGraph& graph, std::string_view name) {
  std::vector<Filter> found;
  for (const FilterNode& node : graph.nodes) {
    for (const Filter& filter : node.filters) {
      if (filter.name == name) found.push_back(filter);
    }
  }
  return found;
}

std::string option_of(const Filter& filter, std::string_view key) {
  const std::string* value = filter.option(key);
  return value == nullptr ? "(none)" : *value;
}

const Filter& filter_of(const FilterNode& node, std::string_view name) {
  const auto found = std::ranges::find(node.filters, name, &Filter::name);
  if (found == node.filters.end()) throw std::runtime_error("no filter " + std::string(name));
  return *found;
}

class ExportGraphText : public testing::Test {
 protected:
  Result<ExportGraph> build() const {
    return build_export_filter_graph(edit.project, config, environment);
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
  ASSERT_EQ(built.nodes.size(), 2U);
  const FilterNode& canvas = making(built, "v_base");
  EXPECT_TRUE(canvas.inputs.empty());
  EXPECT_EQ(option_of(filter_of(canvas, "color"), "r"), "29.97");
  EXPECT_EQ(option_of(filter_of(canvas, "trim"), "end_frame"), "300");
  EXPECT_THAT(making(built, "v_out").inputs, ElementsAre("v_base"));
  EXPECT_EQ(built.total_seconds, 10);
  EXPECT_FALSE(built.has_audio);
  EXPECT_FALSE(built.subtitles);
}

TEST_F(ExportGraphText, AVideoWithMusicIsALaneOfPicturesAndTwoOfSoundMixed) {
  edit.add("video", "clip.mp4", 0, 5000);
  edit.add("music", "song.mp3", 1000, 3000, 2000);
  const ExportGraph built = must(build());
  EXPECT_THAT(built.inputs,
              ElementsAre(ExportInput{"clip.mp4", 0, 6}, ExportInput{"song.mp3", 1, 5}));
  // The opening's frames are put on the export's clock, as many as the clip has, before the clip
  // takes its part of them.
  const FilterNode& clocked = making(built, "v_sar_0");
  EXPECT_THAT(clocked.inputs, ElementsAre("0:v"));
  EXPECT_THAT(names_of(clocked), ElementsAre("setsar", "settb", "select", "setpts", "fps", "tpad"));
  EXPECT_EQ(option_of(filter_of(clocked, "tpad"), "stop"), "150");
  EXPECT_THAT(making(built, "v_in_0_0").inputs, ElementsAre("v_sar_0"));
  // The only layer is the canvas.
  EXPECT_THAT(making(built, "v_base").inputs, ElementsAre("v_seg_track-video_0"));
  EXPECT_THAT(making(built, "v_out").inputs, ElementsAre("v_base"));
  // The music waits a second in silence on its lane; its cut counts from the opening's seek.
  EXPECT_THAT(making(built, "a_lane_track-music-1").inputs,
              ElementsAre("a_gap_track-music-1_0", "a_seg_track-music-1_0"));
  EXPECT_EQ(option_of(filter_of(making(built, "a_gap_track-music-1_0"), "atrim"), "end_sample"),
            "48000");
  const FilterNode& music = making(built, "a_seg_track-music-1_0");
  EXPECT_THAT(music.inputs, ElementsAre("1:a"));
  EXPECT_EQ(option_of(filter_of(music, "atrim"), "start"), "1.000");
  EXPECT_EQ(option_of(filter_of(music, "atrim"), "end"), "4.000");
  EXPECT_THAT(making(built, "a_out").inputs,
              ElementsAre("a_lane_track-video", "a_lane_track-music-1"));
}

TEST_F(ExportGraphText, AnAdjustedPictureInPictureAndItsLog) {
  KivoClip& clip = edit.add("pip", "clip.mp4", 2000, 3000, 500);
  clip.speed = 1.5;
  clip.layout = {.x = 0.6, .y = 0.1, .w = 641.0 / 1920, .h = 0.3, .rotation = 0.5, .opacity = 0.8};
  clip.video_adjustments = {.brightness = 90, .contrast = 50.0005, .temperature = 300};
  clip.audio_adjustments = {.fade_in = 1, .fade_out = 3, .volume = 80, .reverb = "warm"};
  const ExportGraph built = must(build());
  // Sized to an even box, adjusted, faded and turned in RGB; then cut to the canvas and placed.
  const FilterNode& picture = making(built, "v_seg_track-pip-1_0");
  EXPECT_THAT(names_of(picture),
              ElementsAre("scale", "format", "lutrgb", "colorchannelmixer", "rotate", "crop", "pad",
                          "scale", "format", "format", "setsar"));
  EXPECT_THAT(filter_of(picture, "scale").options,
              testing::IsSupersetOf({FilterOption{"", "642"}, FilterOption{"", "324"}}));
  // On black, fading darkens.
  const Filter& fade = filter_of(picture, "colorchannelmixer");
  EXPECT_EQ(option_of(fade, "rr"), "0.800");
  EXPECT_EQ(option_of(fade, "aa"), "0.800");
  EXPECT_EQ(option_of(filter_of(picture, "rotate"), "ow"), "720");
  EXPECT_EQ(option_of(filter_of(picture, "rotate"), "oh"), "594");
  // The echo rings on for three seconds after the clip.
  const FilterNode& sound = making(built, "a_seg_track-pip-1_0");
  EXPECT_THAT(names_of(sound), testing::IsSupersetOf({"atempo", "volume", "afade", "aecho"}));
  EXPECT_EQ(option_of(sound.filters.back(), "end_sample"), "288000");
  EXPECT_THAT(
      built.log,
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
  const ExportGraph built = must(build());
  const std::vector<Filter> drawn = filters_named(built, "drawtext");
  ASSERT_EQ(drawn.size(), 1U);
  EXPECT_EQ(option_of(drawn[0], "text"), "Text");
  EXPECT_EQ(option_of(drawn[0], "fontfile"), "C:/Windows/Fonts/msyh.ttc");
  EXPECT_EQ(option_of(drawn[0], "fontsize"), "50");
  EXPECT_EQ(option_of(drawn[0], "borderw"), "4");
  EXPECT_EQ(option_of(drawn[0], "bordercolor"), "0x409eff");
  // The glyphs are a single frame of the box's size; a clear box adds no frame of its own...
  const FilterNode& glyphs = making(built, "v_txt_raw_track-text-1_0");
  EXPECT_EQ(option_of(filter_of(glyphs, "color"), "s"), "768x216");
  EXPECT_EQ(option_of(filter_of(glyphs, "trim"), "end_frame"), "1");
  EXPECT_THAT(filters_named(built, "color"), testing::SizeIs(2));  // with the canvas
  // Its one picture is converted with one thread.
  const FilterNode& picture = making(built, "v_txt_comp_track-text-1_0");
  EXPECT_THAT(picture.inputs, ElementsAre("v_txt_line_track-text-1_0_0"));
  EXPECT_EQ(option_of(filter_of(picture, "scale"), "threads"), "1");
  // ... laid on the track's frames for the clip's stretch, and held there.
  const FilterNode& laid = making(built, "v_texts_track-text-1_1");
  EXPECT_THAT(laid.inputs, ElementsAre("v_texts_track-text-1_0", "v_txt_comp_track-text-1_0"));
  EXPECT_EQ(option_of(filter_of(laid, "overlay"), "enable"), "between(n,0,89)");
  EXPECT_THAT(making(built, "v_out").inputs, ElementsAre("v_texts_track-text-1_1"));
}

TEST_F(ExportGraphText, ClipsShareAnOpeningOnlyWhereFewFramesLieBetweenThem) {
  edit.add("video", "a.mp4", 0, 1000, 60000);
  edit.add("pip", "a.mp4", 1000, 1000, 62000);    // a second on, on another track
  edit.add("video", "a.mp4", 2000, 1000, 65500);  // too far on: a stretch of its own
  edit.add("video", "a.mp4", 3000, 1000, 61500);  // back: another
  edit.add("pip", "a.mp4", 3500, 1000, 10000);    // shown at the same time: another opening
  edit.add("video", "b.ts", 4000, 1000, 30000);
  edit.add("video", "b.ts", 5000, 1000, 35000);  // far on, but a new stretch would start at 0
  environment.sources["b.ts"].seeks_exactly = false;
  const ClipPlan plan = must(plan_clips(edit.project, config, environment));
  std::vector<std::size_t> openings;
  for (const PlannedClip& planned : plan.clips) openings.push_back(planned.source.input);
  EXPECT_THAT(openings, ElementsAre(0, 0, 0, 2, 2, 0, 1));  // track by track
  // After the file's first second, each stretch from a whole second before its in point, with
  // room for the frames decoded from the keyframe before that.
  ExportInput stretched{.path = "a.mp4", .read_seconds = 5 + 3 + 3};
  stretched.stretches = {{0, 1, 31}, {59, 64, 35}, {65, 68, 33}, {61, 64, 3}};
  EXPECT_THAT(plan.inputs,
              ElementsAre(stretched, ExportInput{"a.mp4", 9, 3}, ExportInput{"b.ts", 0, 37}));
  // Each clip's cut counts in the input's time, past the lead-in and the stretches before it.
  EXPECT_DOUBLE_EQ(plan.clips[1].source.start_seconds, 31 + 35 + 0.5);
  EXPECT_DOUBLE_EQ(plan.clips[2].source.start_seconds, 31 + 68 + 0.5);

  // Each part runs from where the last clip's ended, and the clip drops what lies before its own
  // stretch. Nothing goes to a sink, which FFmpeg would feed through the parts still to come.
  const ExportGraph built = must(build());
  const FilterNode& dealt = making(built, "v_part_2_0");
  EXPECT_THAT(dealt.inputs, ElementsAre("v_sar_2"));
  EXPECT_THAT(dealt.outputs, ElementsAre("v_part_2_0", "v_part_2_1"));
  EXPECT_EQ(option_of(filter_of(dealt, "segment"), "timestamps"), "5.008333");
  const Filter& first = filter_of(making(built, "v_in_2_0"), "trim");
  EXPECT_EQ(option_of(first, "start"), "4.008333");
  EXPECT_EQ(option_of(first, "end"), "5.008333");
  const Filter& second = filter_of(making(built, "v_in_2_1"), "trim");
  EXPECT_EQ(option_of(second, "start"), "(none)");
  EXPECT_EQ(option_of(second, "end"), "6.008333");
  EXPECT_EQ(option_of(filter_of(making(built, "a_part_2_0"), "asegment"), "timestamps"),
            "31.000000");
  EXPECT_EQ(option_of(filter_of(making(built, "a_in_2_1"), "atrim"), "start"), "35.000000");
  EXPECT_TRUE(filters_named(built, "nullsink").empty());
  EXPECT_TRUE(filters_named(built, "anullsink").empty());
  // The frame shown at a clip's start may lie a frame before its in point, a slow source's
  // where the rate is not known.
  const FilterNode& clock = making(built, "v_sar_0");
  EXPECT_THAT(option_of(filter_of(clock, "select"), ""), HasSubstr("gte(t,99.400000)*"));
}

TEST_F(ExportGraphText, AFileReadAllOverIsReadInStretchesByAsManyOpeningsAsShowAtOnce) {
  for (std::uint64_t i = 0; i < 70; ++i) edit.add("video", "a.mp4", i * 1000, 1000, i * 10000);
  for (std::uint64_t i = 0; i < 7; ++i) edit.add("pip", "a.mp4", i * 10000, 500, i * 50000);
  const auto inputs = must(build()).inputs;
  ASSERT_EQ(inputs.size(), 2U);
  // Each clip decodes from a whole second before its in point on to a second past its end.
  ASSERT_EQ(inputs[0].stretches.size(), 71U);
  EXPECT_EQ(inputs[0].stretches.back(), (InputStretch{689, 692, 3}));
  EXPECT_EQ(inputs[0].read_seconds, 2 + 69 * 3);
  ASSERT_EQ(inputs[1].stretches.size(), 8U);

  // A name that FFmpeg's list of files would read otherwise opens the file again instead.
  edit = {};
  for (std::uint64_t i = 0; i < 3; ++i) edit.add("video", "a%41\n.mp4", i * 1000, 1000, i * 10000);
  const auto apart = must(build()).inputs;
  EXPECT_EQ(apart.size(), 3U);
  EXPECT_TRUE(
      std::ranges::all_of(apart, [](const ExportInput& in) { return in.stretches.empty(); }));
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
  const ClipPlan plan = must(plan_clips(edit.project, config, environment));
  std::vector<bool> frame_for_frame;
  for (const PlannedClip& planned : plan.clips) frame_for_frame.push_back(planned.frame_for_frame);
  EXPECT_THAT(frame_for_frame, ElementsAre(true, false, true));

  // Frame for frame or on the clock, none of them takes a trip through RGB.
  const ExportGraph built = must(build());
  EXPECT_THAT(names_of(making(built, "v_seg_track-video_0")), ElementsAre("format"));
  EXPECT_THAT(names_of(making(built, "v_seg_track-video_1")), ElementsAre("format"));
  EXPECT_THAT(making(built, "v_seg_track-video_1").inputs, ElementsAre("v_in_0_1"));
  EXPECT_THAT(names_of(making(built, "v_seg_track-pip-1_0")),
              ElementsAre("scale", "format", "pad", "setsar"));
  // Its lane lays it in its place, so that its frames need be little larger than the picture.
  for (const Filter& pad : filters_named(built, "pad")) EXPECT_EQ(option_of(pad, ""), "484");
  for (const Filter& format : filters_named(built, "format")) {
    EXPECT_NE(option_of(format, ""), "rgba");
  }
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
  const auto count = [&](std::string_view name, const auto& holds) {
    return std::ranges::count_if(filters_named(built, name), holds);
  };
  // The canvas is the video track; one layer for the captions, two for the overlapping clips.
  EXPECT_EQ(count("overlay", [](const Filter& f) { return option_of(f, "eof_action") == "pass"; }),
            3);
  EXPECT_EQ(
      count("concat",
            [](const Filter& f) { return option_of(f, "n") == "200" && option_of(f, "v") == "1"; }),
      1);
  EXPECT_EQ(count("overlay", [](const Filter& f) { return f.option("enable") != nullptr; }), 1);
  EXPECT_THAT(making(built, "a_out").inputs, testing::SizeIs(3));
  EXPECT_THAT(making(built, "v_lane_track-pip-1.1").inputs,
              ElementsAre("v_gap_track-pip-1.1_0", "v_seg_track-pip-1_1"));
  // The captions look alike: one drawtext draws them all, a frame each, and that frame is laid on
  // the lane for the caption's stretch. They say the same, so it is told nothing.
  EXPECT_EQ(count("trim", [](const Filter& f) { return option_of(f, "end_frame") == "200"; }), 1);
  EXPECT_EQ(count("drawtext", [](const Filter&) { return true; }), 1);
  EXPECT_EQ(count("sendcmd", [](const Filter&) { return true; }), 0);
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
  // The fifty with the adjusted one, which is adjusted for its stretch only, and the one back to
  // plain; then the one after the gap.
  EXPECT_EQ(filters_named(built, "rotate").size(), 2U);
  EXPECT_EQ(making(built, "v_run_track-pip-1_0").inputs.size(), 52U);
  const Filter& adjusted = filter_of(making(built, "v_seg_track-pip-1_0"), "lutrgb");
  EXPECT_EQ(option_of(adjusted, "b"), "round(clip(val+51.000,0,255))");
  EXPECT_EQ(option_of(adjusted, "enable"), "between(n,1500,1529)");
  // Frames are chosen once for each opening, before they are dealt out, also for the clip after
  // the gap, which lies too far on in the file to share the first stretch.
  EXPECT_EQ(filters_named(built, "fps").size(), 1U);
  // Stills are placed once and their one frame repeated.
  const std::vector<Filter> held = filters_named(built, "loop");
  ASSERT_EQ(held.size(), 2U);
  EXPECT_EQ(option_of(held[0], "loop"), "29");
}

TEST_F(ExportGraphText, CutsBetweenFilesOfOneSizeShareOneChain) {
  environment.sources["a.mp4"] = environment.sources["b.mp4"] = {.width = 3840, .height = 2160};
  environment.sources["small.mp4"] = {.width = 1280, .height = 720};
  for (std::uint64_t i = 0; i < 6; ++i) {
    edit.add("video", i % 2 == 0 ? "a.mp4" : "b.mp4", i * 1000, 1000, i * 20000);
  }
  edit.add("video", "small.mp4", 6000, 1000);
  const ExportGraph built = must(build());
  // The file of another size starts a chain of its own.
  EXPECT_THAT(making(built, "v_run_track-video_0").inputs, testing::SizeIs(6));
}

TEST_F(ExportGraphText, TheGapsOfALaneAreCutFromOneSource) {
  environment.sources["a.mp4"] = environment.sources["b.mp4"] = plain_hd;
  edit.add("video", "a.mp4", 0, 60000, 0);
  for (std::uint64_t i = 0; i < 6; ++i) {
    edit.add("pip", i % 2 == 0 ? "a.mp4" : "b.mp4", i * 10000 + 5000, 3000, i * 10000).layout =
        plain_layout(0.6, 0.6, 0.35, 0.35);
  }
  const ExportGraph built = must(build());
  const FilterNode& gaps = making(built, "v_gap_track-pip-1_0");
  EXPECT_EQ(option_of(filter_of(gaps, "trim"), "end_frame"), "1200");
  EXPECT_EQ(option_of(filter_of(gaps, "segment"), "frames"), "150|360|570|780|990");
  EXPECT_THAT(gaps.outputs, testing::SizeIs(6));
  EXPECT_EQ(filters_named(built, "color").size(), 1U);  // the lane below fills the canvas
}

TEST_F(ExportGraphText, ClipsThatGoOnFromOneAnotherEachInItsOwnPlaceAndAngleShareOneChain) {
  for (std::uint64_t i = 0; i < 100; ++i) {
    KivoClip& clip = edit.add("pip", "a.mp4", i * 1000, 1000, i * 6000);
    clip.layout = plain_layout(0.1 + static_cast<double>(i % 30) / 100, 0.1, 0.4, 0.4);
    clip.layout->rotation = 0.1 + static_cast<double>(i) / 100;
  }
  // Upright: a chain of its own.
  edit.add("pip", "a.mp4", 100000, 1000, 600000).layout = plain_layout(0.5, 0.1, 0.4, 0.4);
  environment.sources["a.mp4"] = plain_hd;
  environment.sources["a.mp4"].duration_ms = 700000;
  const ExportGraph built = must(build());
  const auto count = [&](std::string_view name, const auto& holds) {
    return std::ranges::count_if(filters_named(built, name), holds);
  };
  // One rotation whose angle, like the overlay's place, changes with each clip's stretch.
  const std::vector<Filter> turned = filters_named(built, "rotate");
  ASSERT_EQ(turned.size(), 1U);
  EXPECT_THAT(option_of(turned[0], "a"), HasSubstr("gte(t,"));
  EXPECT_EQ(
      count("concat",
            [](const Filter& f) { return option_of(f, "n") == "100" && option_of(f, "v") == "1"; }),
      1);
  EXPECT_EQ(
      count("overlay",
            [](const Filter& f) { return option_of(f, "x").find("gte(t,") != std::string::npos; }),
      1);
  EXPECT_EQ(count("pad", [](const Filter& f) { return option_of(f, "") == "1920"; }), 1);
}

TEST_F(ExportGraphText, PhotosThatFollowEachOtherAlikeAreReadInOneOpening) {
  for (std::uint64_t i = 0; i < 9; ++i) {
    const std::string photo = fmt::format("photo{}.jpg", i);
    environment.sources[photo] = {.is_still = true,
                                  .width = 4000,
                                  .height = 3000,
                                  .codec = "mjpeg",
                                  .pixel_format = "yuvj420p",
                                  .orientation = i < 6 ? "" : "turned"};
    edit.add_silent("video", photo, i * 3000, 3000);
  }
  environment.sources["photo8.jpg"].width = 3000;  // turned alike, but not of the same size
  environment.sources["photo1.jpg"].width = 3000;  // a portrait shot, of other pixels
  environment.sources["photo1.jpg"].height = 4000;
  environment.sources["photo3.jpg"].orientation = "turned";  // as the first, FFmpeg would turn all
  environment.sources["photo5.jpg"].codec = "png";           // another decoder
  const ExportGraph built = must(build());
  EXPECT_THAT(built.inputs,
              ElementsAre(ExportInput{.path = "photo0.jpg",
                                      .stills = {"photo0.jpg", "photo1.jpg", "photo2.jpg"}},
                          ExportInput{.path = "photo6.jpg", .stills = {"photo6.jpg", "photo7.jpg"}},
                          ExportInput{"photo3.jpg"}, ExportInput{"photo4.jpg"},
                          ExportInput{"photo5.jpg"}, ExportInput{"photo8.jpg"}));
  // Each photo is due at the start of its slot, and stays there until the next one is.
  EXPECT_EQ(option_of(filter_of(making(built, "v_proc_track-video_0"), "setpts"), ""),
            "((eq(N,0)*-0.000333)+((eq(N,1)*2.999667)+(eq(N,2)*5.999667)))/TB");
  EXPECT_EQ(filters_named(built, "loop").size(), 4U);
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
  EXPECT_THAT(making(built, "v_base").inputs,
              ElementsAre("v_gap_track-video_0", "v_seg_track-video_1", "v_gap_track-video_2"));
  // Both gaps are cut from one source.
  const FilterNode& gaps = making(built, "v_gap_track-video_2");
  EXPECT_EQ(option_of(filter_of(gaps, "trim"), "end_frame"), "180");
  EXPECT_EQ(option_of(filter_of(gaps, "segment"), "frames"), "30");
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
  EXPECT_THAT(graph, HasSubstr(R"(:bordercolor='0xf\'\''[b]'[)"));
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
  const ExportGraph built = must(build());
  const std::string script = built.subtitles.value_or("");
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
  const FilterNode& burnt = making(built, "v_sub_final");
  EXPECT_THAT(burnt.inputs, ElementsAre("v_base"));
  EXPECT_EQ(option_of(filter_of(burnt, "ass"), ""), "/tmp/cues.ass");
}

TEST(ExportSubtitles, LongLinesBreakWhereThePageBreaksThemAndPushTheLinesAboveUp) {
  // Every character an em wide, in a frame 36 ems wide within its margins.
  std::unordered_map<char32_t, double> ems;
  for (const char32_t c : std::u32string_view(U" -abcdekluwnoxyz\u4E00\u3002")) ems[c] = 1;
  const SubtitleFrame frame{
      400, 200, 25, "Arial", ExportEnvironment{}.subtitle_metrics, FontAdvances(std::move(ems))};
  const auto lines_of = [&](const std::string& text) {
    const std::string script = format_subtitles({{0, 1000, text}}, frame);
    const std::regex fill(R"(Dialogue: 1,[^,]+,[^,]+,.*\\pos\(200\.0,([\d.]+)\).*\}(.*))");
    std::vector<std::pair<double, std::string>> lines;
    for (const std::string_view line : split(script, '\n')) {
      std::match_results<std::string_view::const_iterator> found;
      if (std::regex_match(line.begin(), line.end(), found, fill)) {
        lines.emplace_back(std::stod(found[1].str()), found[2].str());
      }
    }
    return lines;
  };
  const auto texts_of = [&](const std::string& text) {
    std::vector<std::string> texts;
    for (const auto& line : lines_of(text)) texts.push_back(line.second);
    return texts;
  };
  const std::string a(10, 'a');
  const std::string b(10, 'b');
  const std::string c(10, 'c');
  const std::string d(10, 'd');
  const std::string ideographs = std::string("\u4E00").append("\u4E00");
  std::string wide;
  for (int i = 0; i < 18; ++i) wide += ideographs;
  EXPECT_THAT(texts_of(a + " " + b + " " + c + " " + d), ElementsAre(a + " " + b + " " + c, d));
  EXPECT_THAT(texts_of(std::string(17, 'x') + " " + std::string(18, 'y')), testing::SizeIs(1));
  EXPECT_THAT(texts_of(std::string(40, 'z') + " end"), ElementsAre(std::string(40, 'z'), "end"));
  EXPECT_THAT(texts_of(std::string(30, 'a') + " well-known"),
              ElementsAre(std::string(30, 'a') + " well-", "known"));
  EXPECT_THAT(texts_of(std::string(34, 'a') + " -50"), ElementsAre(std::string(34, 'a'), "-50"));
  // Ideographs break anywhere, but a full stop stays with the one before it.
  EXPECT_THAT(texts_of(wide + "\u4E00\u4E00"), ElementsAre(wide, ideographs));
  EXPECT_THAT(texts_of(wide + "\u3002"),
              ElementsAre(wide.substr(0, wide.size() - 3), "\u4E00\u3002"));

  const auto placed = lines_of("Top\n" + a + " " + b + " " + c + " " + d);
  ASSERT_EQ(placed.size(), 3U);
  EXPECT_EQ(placed[0].second, "Top");
  EXPECT_EQ(placed[1].first - placed[0].first, placed[2].first - placed[1].first);
  EXPECT_EQ(placed[2].first, lines_of("Top")[0].first);
}

TEST(ExportTempo, ASpeedIsSplitIntoFactorsFromHalfToDouble) {
  for (const auto& [speed, chain] :
       std::vector<std::pair<double, std::string>>{{1.0005, ""},
                                                   {2, "atempo=2.000"},
                                                   {6.25, "atempo=2.0,atempo=2.0,atempo=1.562"},
                                                   {0.5, "atempo=0.500"},
                                                   {0.3, "atempo=0.5,atempo=0.600"}}) {
    EXPECT_EQ(print_chain(atempo_chain(speed)), chain);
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
