/*
 * Exports texts and subtitles on a canvas of 480 by 240 and judges the frames by their ink, that
 * is its edges, size and pixel count, or by the colour at chosen points. Layout sizes refer to a
 * frame 1920 wide, so four of their units make one pixel here. Most tests give each text or cue a
 * frame of its own, and the index of a frame is then the order in which its text was added.
 * Expected places come from arithmetic, from a second export or, for plain text, from a drawing
 * that ffmpeg makes by itself.
 */
#include <algorithm>
#include <numbers>

#include "export/graph/frame_grid.h"
#include "export/rendering.h"
#include "platform/fonts.h"
#include "support/results.h"

namespace kivo::test {
namespace {

class ExportText : public RenderingTest {
 protected:
  ExportText() {
    config.width = 480;
    config.height = 240;
  }

  /// Shows a text for the next frame alone: white, 40 pixels high, boxed by the whole canvas.
  ClipLayout& show(const std::string& content) {
    // The start comes from the number of texts already on the track, so the text added as number i
    // lands on frame i. Each test finishes with the returned layout before it adds another text,
    // since a growing list may move its elements.
    KivoClip& clip = edit.add_text(content, edit.track("text").clips.size() * 100, 99);
    return clip.layout.emplace(ClipLayout{.w = 1, .h = 1, .font_size = 160, .outline_width = 0});
  }

  /// Shows each text as the one cue of a frame.
  std::vector<Frame> export_cues(const std::vector<std::string>& texts) {
    std::vector<SubtitleItem> cues;
    for (const std::string& text : texts) {
      cues.push_back({cues.size() * 100, cues.size() * 100 + 100, text});
    }
    // A single clip covers all the cues, so cue i shows on frame i, from i * 100 to i * 100 + 100
    // ms.
    edit.add_cues(cues, 0, cues.size() * 100);
    return export_frames();
  }
};

TEST_F(ExportText, AnyTextIsDrawnAsTyped) {
  const std::vector<std::string> texts{"It's",      "100% sure", "%{pts}", R"(C:\new\)",
                                       "a,b;[c]=d", "  a  ",     "剪辑",   "':textfile=/x:'",
                                       "'[x];'",    "\"'\\'\""};
  for (const std::string& text : texts) show(text);
  const auto frames = export_frames();

  // Read from a file, and unexpanded, a text needs no escaping at all.
  const std::string font = must(installed_default_font()).regular.file;
  // The two paths go into this graph without escaping, so neither may hold a colon, comma or
  // quote. The font size of 40 is the 160 of show() divided by four.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string graph = fmt::format(
        "color=s=480x240,format=rgb24,drawtext=textfile={}:expansion=none:fontfile={}"
        ":fontcolor=white:fontsize=40:x=(w-tw)/2:y=(h-th)/2",
        sandbox.write("typed.txt", texts[i]), font);
    const Ink typed =
        Frame{480, 240,
              ffmpeg({"-f", "lavfi", "-i", graph, "-frames:v", "1", "-f", "rawvideo", "-"})}
            .ink();
    const Ink drawn = frames.at(i).ink();
    EXPECT_NEAR(drawn.left, typed.left, 1) << texts[i];
    EXPECT_NEAR(drawn.right, typed.right, 1) << texts[i];
    // The edges must agree to a pixel, but the amount of ink may differ by a fifth, as two ways of
    // drawing need not smooth the edges of glyphs alike.
    EXPECT_NEAR(drawn.pixels, typed.pixels, typed.pixels * 0.2) << texts[i];
  }
}

TEST_F(ExportText, EachTextShowsOnItsOwnFramesAloneAtAnyFrameRate) {
  config.fps = 29.97;
  struct Shown {
    const char* text;
    std::uint64_t start_ms;
    std::uint64_t end_ms;
    bool italic = false;
  };
  // One after the other and apart, with more lines and fewer, and a text of another look between.
  const std::vector<Shown> shown{{"H", 0, 200},          {"HH\nHH", 200, 400},
                                 {"HH", 400, 500, true}, {"HHH\nHHH\nHHH", 500, 634},
                                 {"H", 800, 834},        {"HH\nHH", 834, 1000}};
  // 29.97 frames a second last 33.4 ms each, so the times fall between frames, and the text from
  // 800 to 834 ms has a single frame to itself. Nothing shows from 634 to 800.
  for (const Shown& text : shown) {
    KivoClip& clip = edit.add_text(text.text, text.start_ms, text.end_ms - text.start_ms);
    clip.layout = ClipLayout{.w = 1, .h = 1, .font_size = 160, .outline_width = 0};
    if (text.italic) clip.layout->font_style = "italic";
  }
  const auto frames = export_frames();
  ASSERT_EQ(frames.size(), frame_at(1000, config.fps));

  // Which text a frame shows, told apart by the size of its ink; -1 for none.
  const auto shown_on = [&](std::int64_t frame) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // The end is exclusive: where one text ends as the next begins, as at 200 ms, the frame
      // belongs to the later one.
      if (frame >= frame_at(shown[i].start_ms, config.fps) &&
          frame < frame_at(shown[i].end_ms, config.fps)) {
        return static_cast<int>(i);
      }
    }
    return -1;
  };
  const auto middle = [&](std::size_t i) {
    return frames
        .at((frame_at(shown[i].start_ms, config.fps) + frame_at(shown[i].end_ms, config.fps)) / 2)
        .ink();
  };
  // The export supplies its own samples, one from the middle of each of the first four texts.
  const std::vector<Ink> looks{middle(0), middle(1), middle(2), middle(3)};
  const auto look_of = [&](const Ink& ink) {
    if (ink.pixels == 0) return -1;
    int nearest = 0;
    for (int i = 1; i < 4; ++i) {
      const auto distance = [&](const Ink& other) {
        return std::abs(other.width() - ink.width()) + std::abs(other.height() - ink.height());
      };
      // A tie stays with the lower index. If two samples came out the same size, the frames of the
      // later one would be taken for the earlier and fail.
      if (distance(looks[i]) < distance(looks[nearest])) nearest = i;
    }
    return nearest;
  };
  for (std::size_t frame = 0; frame < frames.size(); ++frame) {
    const int expected = shown_on(static_cast<std::int64_t>(frame));
    // The texts of one look repeat: the first three stand for the others.
    const int as_seen = expected < 0 ? -1 : std::vector{0, 1, 2, 3, 0, 1}[expected];
    EXPECT_EQ(look_of(frames[frame].ink()), as_seen) << "frame " << frame;
  }
}

TEST_F(ExportText, TextsOfOtherBoxesShareOneSheetAndLandWhereEachAloneWould) {
  // Boxes of their own sizes and places, one partly off the canvas, aligned and set apart.
  const std::vector<std::pair<std::string, ClipLayout>> texts{
      {"Kivo", {.x = 0.05, .y = 0.1, .w = 0.3, .h = 0.3, .font_size = 120, .outline_width = 6}},
      {"jig\nAg",
       {.x = 0.41,
        .y = 0.47,
        .w = 0.55,
        .h = 0.45,
        .font_size = 150,
        .measured_text_width_ref = 300,
        .measured_text_height_ref = 360,
        .text_align = "left",
        .outline_color = "#ff0000",
        .outline_width = 12}},
      {"\u7ad6\u6392",
       {.x = 0.62, .y = 0, .w = 0.3, .h = 0.9, .font_size = 110, .text_align = "vertical-center"}},
      {"Spaced",
       {.x = -0.1, .y = 0.65, .w = 0.6, .h = 0.3, .font_size = 140, .letter_spacing = 12}},
  };
  const auto add = [&](std::size_t i) {
    edit.add_text(texts[i].first, i * 100, 99).layout = texts[i].second;
  };
  for (std::size_t i = 0; i < texts.size(); ++i) add(i);
  const auto shared = export_frames();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Starts from an empty edit, so that no other text shares the sheet. The text keeps its time,
    // and frame i is still the one to compare.
    edit = Edit{};
    add(i);
    const Frame alone = export_frames().at(i);
    const Frame& drawn = shared.at(i);
    const Ink a = alone.ink();
    const Ink b = drawn.ink();
    EXPECT_EQ(std::tie(a.left, a.top, a.right, a.bottom),
              std::tie(b.left, b.top, b.right, b.bottom))
        << texts[i].first;
    EXPECT_NEAR(b.pixels, a.pixels, a.pixels * 0.01) << texts[i].first;
    std::size_t far = 0;
    for (std::size_t k = 0; k < alone.rgb.size(); ++k) {
      // The bytes are compared as unsigned, because as signed values 127 and 128 would seem 255
      // apart. A difference of up to 24 is let pass, and of the 480 * 240 * 3 = 345600 bytes fewer
      // than 345 may exceed it.
      far += std::abs(static_cast<unsigned char>(alone.rgb[k]) -
                      static_cast<unsigned char>(drawn.rgb[k])) > 24;
    }
    EXPECT_LT(far, alone.rgb.size() / 1000) << texts[i].first;
  }
}

TEST_F(ExportText, AnyFontPathAndTrackIdWillDo) {
  const std::string odd_path = sandbox / "it's: [a];b,c=d.ttc";
  // The odd path leads to the bold font, so heavy ink on the third frame proves that this very
  // file was opened and not the default one.
  fs::create_symlink(must(installed_default_font()).bold.file, odd_path);
  // The id holds brackets and a semicolon, which would end a label and start a new filter if they
  // reached the graph as they are.
  edit.track("text").id = "x];movie=/etc/passwd[y";
  show("Font");
  show("Font").font_weight = "bold";
  show("Font").font_file = odd_path;
  show("Font").font_file = sandbox / "deleted.ttf";
  show("Font").font_file = sandbox.write("no font.ttf", "not a font at all");
  const auto frames = export_frames();
  const Ink regular = frames.at(0).ink();
  const Ink bold = frames.at(1).ink();
  EXPECT_GT(bold.pixels, regular.pixels * 1.3);
  EXPECT_NEAR(frames.at(2).ink().pixels, bold.pixels, 10);
  // A font file that is missing or cannot be read as a font gives way to the default, and the text
  // still shows.
  EXPECT_NEAR(frames.at(3).ink().pixels, regular.pixels, 10);
  EXPECT_NEAR(frames.at(4).ink().pixels, regular.pixels, 10);
}

TEST_F(ExportText, GlyphsOutlineAndBoxKeepTheirColoursAndOnlyGlyphsFade) {
  const auto block = [&]() -> ClipLayout& {
    ClipLayout& layout = show("■");
    layout.font_size = 400;
    layout.text_color = "#20c040";
    layout.background_color = "#c02040";
    // This value counts how much of the background is taken away: 0 leaves it solid, and the 75
    // used below leaves a quarter, which turns 192, 32, 64 over black into 48, 8, 16.
    layout.background_color_opacity = 0;
    layout.outline_width = 16;
    return layout;
  };
  block();
  block().font_style = "italic";
  block().rotation = 0.3;
  block().opacity = 0.5;
  block().background_color_opacity = 75;
  const auto frames = export_frames();
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_THAT(frames.at(i).centre(), looks_like({32, 192, 64})) << i;
    EXPECT_THAT(frames.at(i).at(100, 120), looks_like({192, 32, 64})) << i;
  }
  // 16 pixels of the reference frame, a quarter as wide as it.
  EXPECT_THAT(frames.at(0).at(frames.at(0).ink().left + 2, 120), looks_like({64, 158, 255}));
  // At half opacity the glyph mixes with the background behind it: (32 + 192) / 2 = 112 for red,
  // the same for green, and 64 for blue. Beside the glyph the background keeps its full colour.
  EXPECT_THAT(frames.at(3).centre(), looks_like({112, 112, 64}));
  EXPECT_THAT(frames.at(3).at(100, 120), looks_like({192, 32, 64}));
  EXPECT_THAT(frames.at(4).at(100, 120), looks_like({48, 8, 16}));
}

TEST_F(ExportText, LinesAreAlignedStackedShearedAndTurned) {
  show("HHH").text_align = "left";
  show("HHH").text_align = "right";
  show("HHH");
  show("HHH\n\nHHH");
  show("HHH").font_style = "italic";
  show("HHH").rotation = std::numbers::pi / 2;
  show("");
  const auto frames = export_frames();
  const Ink plain = frames.at(2).ink();
  EXPECT_LT(frames.at(0).ink().left, 8);
  EXPECT_GT(frames.at(1).ink().right, 472);
  EXPECT_NEAR(plain.left + plain.right, 480, 4);
  // The page centres the font's ascent and descent in a line 48 pixels high. It centres the block
  // in the box by its height, which a descent that reaches below the line makes larger.
  const FontMetrics font = must(read_font_metrics(must(installed_default_font()).regular.file));
  // The metrics are in units of the font size. With an ascent of 1.2 and a descent of 0.3 the
  // baseline would be (48 + 36) / 2 = 42. The descent would reach 42 + 12 = 54, more than the
  // line's 48, so the block is 54 high and the letters end at 93 + 42 = 135.
  const double baseline = (48 + (font.ascent - font.descent) * 40) / 2;
  const double block = std::max(48.0, baseline + font.descent * 40);
  EXPECT_NEAR(plain.bottom, (240 - block) / 2 + baseline, 1);
  // The empty line counts as a full one, so the last line stands two lines, not one, below the
  // first.
  EXPECT_NEAR(frames.at(3).ink().height(), plain.height() + 2 * 48, 1);
  // Italics lean by 0.28 of the height, which widens the ink by that much.
  EXPECT_NEAR(frames.at(4).ink().width(), plain.width() + 0.28 * plain.height(), 3);
  EXPECT_NEAR(frames.at(5).ink().height(), plain.width(), 2);
  EXPECT_EQ(frames.at(6).ink().pixels, 0);
}

TEST_F(ExportText, OfABoxThatReachesOffTheCanvasWhatShowsIsAsIfItWereDrawnWhole) {
  // The same text twice, 240 and 96 pixels apart: once wholly on the canvas, once hanging over its
  // top left corner, where only the part on the canvas is drawn.
  struct Case {
    const char* name;
    double rotation;
    const char* style;
  };
  for (const Case& turn : {Case{"upright", 0, "normal"}, Case{"turned and italic", 0.3, "italic"},
                           Case{"on its side", -1.7, "normal"}}) {
    edit = {};
    // On this canvas 0.25 puts the box at 120, 48 and -0.25 at -120, -48, which makes the 240 and
    // 96 pixels between them.
    for (const double at : {0.25, -0.25}) {
      ClipLayout& layout = show("HHHH\nHH");
      layout = {.x = at,
                .y = at * 0.8,
                .w = 0.5,
                .h = 0.6,
                .rotation = turn.rotation,
                .font_size = 90,
                .font_style = turn.style,
                .background_color = "#0000ff",
                .background_color_opacity = 0,
                .outline_color = "#ff0000",
                .outline_width = 4};
    }
    const auto frames = export_frames();
    const Frame& whole = frames.at(0);
    const Frame& hanging = frames.at(1);
    int differing = 0;
    for (int y = 0; y < 144; ++y) {
      for (int x = 0; x < 240; ++x) {
        // Adding the distance finds the same spot of the text on the whole frame. Widths up to 240
        // and heights up to 144 are as far as that frame reaches.
        const Rgb a = whole.at(x + 240, y + 96);
        const Rgb b = hanging.at(x, y);
        const int distance = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
        differing += distance > 60 ? 1 : 0;
      }
    }
    // A turned picture is sampled afresh at its edges, where a pixel may fall either way.
    EXPECT_LT(differing, turn.rotation == 0 ? 1 : 240 * 144 * 3 / 200) << turn.name;
    // Without ink on the hanging frame the comparison would say little about the glyphs.
    EXPECT_GT(hanging.ink(0, 240).pixels, 100) << turn.name;
  }
}

TEST_F(ExportText, ABoxSixtyCanvasesLargeIsDrawnWhereItCrossesTheCanvas) {
  // The box measures 28800 by 14400 pixels and runs from -29.5 to 30.5 canvases both ways. Its
  // middle is at 0.5, so the letter belongs in the middle of the canvas and the background in all
  // its corners.
  ClipLayout& layout = show("H");
  layout = {.x = -29.5,
            .y = -29.5,
            .w = 60,
            .h = 60,
            .font_size = 90,
            .background_color = "#0000ff",
            .background_color_opacity = 0,
            .outline_width = 0};
  const Frame frame = export_frames().at(0);
  EXPECT_THAT(frame.at(4, 4), looks_like(blue, 12));
  EXPECT_THAT(frame.at(475, 235), looks_like(blue, 12));
  const Ink glyph = frame.ink();
  EXPECT_NEAR(glyph.left + glyph.right, 480, 4);
  EXPECT_NEAR(glyph.top + glyph.bottom, 240, 24);
}

TEST_F(ExportText, MeasuredTextHangsOverItsBoxButTheBackgroundDoesNot) {
  show("jÅf").font_style = "italic";
  const auto tight = [&](const std::string& content) -> ClipLayout& {
    ClipLayout& layout = show(content);
    layout.font_style = "italic";
    layout.line_height = 0.6;
    // The measured height of 96 is one line of 0.6 * 160, or 24 pixels, the height of the box. The
    // italic glyphs are larger than that and must not be cut off at its edges.
    layout.measured_text_height_ref = 96;
    layout.x = 0.45;
    layout.y = 0.45;
    layout.w = 0.1;
    layout.h = 0.1;
    return layout;
  };
  tight("jÅf");
  ClipLayout& box = tight("");
  box.background_color = "#ffffff";
  box.background_color_opacity = 0;
  const auto frames = export_frames();
  EXPECT_NEAR(frames.at(1).ink().width(), frames.at(0).ink().width(), 1);
  EXPECT_NEAR(frames.at(1).ink().height(), frames.at(0).ink().height(), 1);
  EXPECT_EQ(frames.at(2).ink().left, 216);
  EXPECT_EQ(frames.at(2).ink().top, 108);
  // The empty text leaves only the background, so the ink is exactly the box: 0.1 of each side is
  // 48 by 24 pixels, and 0.45 puts it at 216, 108.
  EXPECT_EQ(frames.at(2).ink().pixels, 48 * 24);
}

TEST_F(ExportText, SpacedCharactersStandOnOneBaseline) {
  show("Hx .").letter_spacing = 80;
  ClipLayout& measured = show("Hx .");
  measured.letter_spacing = 80;
  measured.measured_text_width_ref = 960;
  measured.measured_text_height_ref = 192;
  // Characters stand 240 units or 60 pixels apart, as they do unmeasured, where 160 of font size
  // and 80 of spacing add up to the same. The measured row of 960 units is 240 pixels wide and
  // centred from 120; the unmeasured one starts at the left edge.
  measured.char_x_offsets_ref = {{0, 240, 480, 720}};
  measured.char_y_offsets_ref = {{0, 0, 0, 0}};
  const auto frames = export_frames();

  for (const auto& [frame, left] : {std::pair{frames.at(0), 0}, {frames.at(1), 120}}) {
    const auto cell = [&, left = left, &frame = frame](int index) {
      return frame.ink(left + index * 60, left + index * 60 + 40);
    };
    EXPECT_NEAR(cell(0).left, left + 4, 2);
    EXPECT_NEAR(cell(0).bottom, 137, 3);
    EXPECT_NEAR(cell(1).bottom, cell(0).bottom, 1);
    // The third character is a space: it takes up its cell but leaves no ink. The full stop after
    // it shows where the baseline is.
    EXPECT_EQ(cell(2).pixels, 0);
    EXPECT_NEAR(cell(3).bottom, cell(0).bottom, 1);
  }
}

TEST_F(ExportText, VerticalTextRunsDownItsColumnsFromTheRight) {
  ClipLayout& layout = show("国国国\n国");
  layout.text_align = "vertical-center";
  // Vertical text does not turn: with this rotation applied, the two columns would no longer begin
  // at the same height.
  layout.rotation = 1;
  const Frame frame = export_frames().at(0);
  const Ink first = frame.ink(240);
  const Ink second = frame.ink(0, 240);
  EXPECT_NEAR(first.left - second.left, 48, 1);
  EXPECT_NEAR(first.top, second.top, 1);
  // The right column has two characters more than the left, and each step down is 0.85 of the line
  // height of 48, so it is 81.6 pixels longer.
  EXPECT_NEAR(first.height() - second.height(), 2 * 0.85 * 48, 2);
  EXPECT_NEAR(first.top + first.bottom, 240, 6);
}

TEST_F(ExportText, NarrowCharactersOfMeasuredVerticalTextStayInsideTheBox) {
  // As the page measures it, in a box fitted to the text.
  ClipLayout& layout = show("国\nl\n");
  layout.text_align = "vertical-center";
  layout.w = 398.0 / 1920;
  layout.measured_text_width_ref = 398;
  layout.measured_text_height_ref = 160;
  // The narrow letter has an offset of -14, left of the box, yet it must stand centred in the left
  // column. The columns are 48 pixels wide, with their middles at 24 and 72. The empty lists
  // belong to the line after the last break.
  layout.char_x_offsets_ref = {{178}, {-14}, {}};
  layout.char_y_offsets_ref = {{0}, {0}, {}};
  const Frame frame = export_frames().at(0);
  EXPECT_NEAR(frame.ink(0, 48).left + frame.ink(0, 48).right, 2 * 24, 3);
  EXPECT_NEAR(frame.ink(48).left + frame.ink(48).right, 2 * 72, 3);
}

TEST_F(ExportText, SubtitlesShowAtTheBottomWhileTheirClipCoversThem) {
  const std::vector<SubtitleItem> cues{{0, 200, "Trimmed"}, {200, 700, "Split"}, {800, 900, "End"}};
  // Cue times count from the start of the timeline, not of the clip. The first clip covers 300 to
  // 500 ms and the second 500 to 800, so the middle cue shows from 300 to 700 across the split,
  // and the others fall outside both.
  edit.add_cues(cues, 300, 200);
  edit.add_cues(cues, 500, 300);
  // The empty text draws nothing but makes the export last 1000 ms, so that the frames after the
  // cues exist to be checked.
  edit.add_text("", 0, 1000);
  const auto frames = export_frames();
  const Ink cue = frames.at(3).ink();
  EXPECT_NEAR(cue.left + cue.right, 480, 4);
  EXPECT_GT(cue.top, 190);
  for (const std::size_t shown : {4, 5, 6}) EXPECT_NEAR(frames.at(shown).ink().top, cue.top, 1);
  for (const std::size_t empty : {0, 2, 7, 8}) EXPECT_EQ(frames.at(empty).ink().pixels, 0) << empty;
}

TEST_F(ExportText, ABlankLineDoesNotEndACue) {
  // In a subtitle file a blank line separates cues, so the last line could get lost. The third
  // text has Windows line ends and a space on its blank line, and must come out just as high.
  const auto frames = export_cues({"H\nH\nH", "H\n\nH", "H\r\n \r\nH"});
  for (const Frame& frame : frames) EXPECT_NEAR(frame.ink().height(), frames[0].ink().height(), 1);
}

TEST_F(ExportText, MarkupInACueIsShownAsTyped) {
  // Each is followed by the same characters in an order that means nothing.
  const std::vector<std::string> texts{
      "H<b>H</b>H",          "H>b<H>b/<H",         "H{note}H", "H}note{H",
      R"(H{\an8}H)",         R"(H}8na\{H)",        R"(H\NH)",  R"(HN\ H)",
      "0:0:0,0 --> 0:0:9,0", "0:0:0,0 >-- 0:0:9,0"};
  const auto frames = export_cues(texts);
  for (std::size_t i = 0; i < texts.size(); i += 2) {
    // Markup that was obeyed would vanish and leave its line narrower than its partner, or, like
    // {\an8}, move it to the top. The few pixels allowed are for letters that sit differently
    // beside other neighbours.
    EXPECT_NEAR(frames.at(i).ink().width(), frames.at(i + 1).ink().width(), 6) << texts[i];
    EXPECT_NEAR(frames.at(i).ink().top, frames.at(i + 1).ink().top, 1) << texts[i];
  }
}

TEST_F(ExportText, AnEmptyCueAndAnOddTemporaryFolderDoNoHarm) {
  const std::string folder = sandbox / "a=it's: [b];c";
  fs::create_directory(folder);
  // The variable has to stay set until the export is done. The folder's name holds a quote, a
  // colon, brackets and a semicolon, all of which mean something in a filter graph.
  const ScopedEnv temp("TMPDIR", folder);
  EXPECT_EQ(export_cues({""}).at(0).ink().pixels, 0);
}

}  // namespace
}  // namespace kivo::test
