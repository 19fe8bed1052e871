/*
 * Builds small timelines out of generated tones, exports them and measures the level of the result
 * in short windows, over all frequencies or at one. A clip is given by its track, file, place,
 * length and, where it does not start with the file, its starting point there, all in
 * milliseconds; the windows are in seconds. The frequency heard tells which stretch of a file is
 * playing, and a window without sound must fall below silence_db. Clips pile up in the fixture's
 * edit from one export to the next unless a test resets it.
 */
#include <span>

#include "export/prepare.h"
#include "export/rendering.h"
#include "support/results.h"

namespace kivo::test {
namespace {

/// The level of a sine of amplitude 0.1.
constexpr double tone_db = -23.0;

class ExportSound : public RenderingTest {
 protected:
  ExportSound() { config.width = config.height = 16; }

  /// `samples` is an aevalsrc expression for each channel, separated by "|".
  std::string recording(const std::string& name, const std::string& samples, double seconds) {
    // The quotes keep the commas of an expression such as if(lt(t,2),a,b) from ending the filter.
    return make_media(sandbox / name,
                      {.audio = "aevalsrc='" + samples + "':s=48000", .seconds = seconds});
  }

  static std::string tone(int hertz) { return fmt::format("0.1*sin(2*PI*{}*t)", hertz); }
};

TEST_F(ExportSound, ClipsPlayTheirStretchAtTheirPlaceAndSpeedWithoutChangingPitch) {
  const std::string song =
      recording("song.wav", "if(lt(t,2)," + tone(400) + "," + tone(1000) + ")", 4);
  // Enters the file at 1.5 s, so the file's change of tone at 2 s comes at 1 s on the timeline,
  // just where the voice adds its own 400 Hz.
  edit.add("music", song, 500, 1000, 1500);
  // One second at three times the speed uses 3 s of the file, from 0.5 to 3.5. The change of tone
  // comes (2 - 0.5) / 3 = 0.5 s into the clip, at 2.5 s. If the pitch rose with the speed, the 400
  // Hz would be found at 1200.
  edit.add("music", song, 2000, 1000, 500).speed = 3;
  edit.add("voice", song, 1000, 500, 0);
  const Sound sound = export_sound();
  EXPECT_NEAR(sound.seconds(), 3, 0.1);
  EXPECT_LT(sound.level(0, 0.45), silence_db);
  EXPECT_NEAR(sound.level_at(400, 0.55, 0.95), tone_db, 0.5);
  EXPECT_NEAR(sound.level_at(1000, 1.05, 1.45), tone_db, 0.5);
  EXPECT_NEAR(sound.level_at(400, 1.05, 1.45), tone_db, 0.5) << "mixed in at full level";
  EXPECT_LT(sound.level(1.55, 1.95), silence_db);
  EXPECT_NEAR(sound.level_at(400, 2.1, 2.4), tone_db, 1.5);
  EXPECT_NEAR(sound.level_at(1000, 2.6, 2.9), tone_db, 1.5);
}

TEST_F(ExportSound, ClipsFarApartInOneFileEachPlayTheirOwnStretch) {
  // 300 Hz in the first ten seconds, 600 in the next ten, and so on.
  const std::string song = recording("song.m4a", "0.1*sin(2*PI*300*(1+floor(t/10))*t)", 40);
  // The starting points 25, 5, 19.5 and 35 s are not in order, so the file cannot be read in one
  // forward pass. The third clip crosses 20 s, which gives half a second of 600 Hz and then half a
  // second of 900.
  edit.add("music", song, 0, 1000, 25000);
  edit.add("music", song, 1000, 1000, 5000);   // back
  edit.add("music", song, 2000, 1000, 19500);  // across a change
  edit.add("music", song, 3000, 1000, 35000);
  const Sound sound = export_sound();
  EXPECT_NEAR(sound.seconds(), 4, 0.1);
  EXPECT_NEAR(sound.level_at(900, 0.1, 0.9), tone_db, 1);
  EXPECT_NEAR(sound.level_at(300, 1.1, 1.9), tone_db, 1);
  EXPECT_NEAR(sound.level_at(600, 2.05, 2.45), tone_db, 1);
  EXPECT_NEAR(sound.level_at(900, 2.55, 2.95), tone_db, 1);
  EXPECT_LT(sound.level_at(900, 2.05, 2.45), silence_db);
  EXPECT_NEAR(sound.level_at(1200, 3.1, 3.9), tone_db, 1);
}

TEST_F(ExportSound, ASplitLeavesNoGapOrClickInCompressedSound) {
  for (const char* name : {"song.mp3", "song.m4a"}) {
    const std::string song = recording(name, tone(500), 3);
    edit = {};
    edit.add("music", song, 0, 2000);
    edit.add("music", song, 2000, 500, 2000);
    const Sound sound = export_sound();
    // The window of 40 ms holds 20 periods of the tone and is centred on the cut at 2 s. A gap
    // there would lower its level against an equal window inside the first clip.
    EXPECT_NEAR(sound.level_at(500, 1.98, 2.02), sound.level_at(500, 1, 1.04), 0.2) << name;
  }
}

TEST_F(ExportSound, AnEchoRingsOnOverTheClipThatFollowsOnItsTrack) {
  // The file falls silent at 1 s and the second clip plays only that silent part, so whatever
  // sounds after 1 s is the echo of the first clip.
  const std::string song = recording("song.wav", "if(lt(t,1)," + tone(400) + ",0)", 3);
  edit.add("music", song, 0, 1000).audio_adjustments = {.reverb = "karaoke"};
  edit.add("music", song, 1000, 2000, 1000);
  // From 1.1 to 1.7 s only the first echo sounds, at 0.3 * 0.9 = 0.27 of the tone, which is 11.4
  // dB below it. The second lasts from 1.8 to 2.8 s.
  const Sound sound = export_sound();
  EXPECT_NEAR(sound.seconds(), 3, 0.1);
  // Echoes of 0.3 and 0.25 after 1 and 1.8 seconds, at 0.9 of the level.
  EXPECT_NEAR(sound.level_at(400, 1.1, 1.7), tone_db - 11.4, 1.5);
  EXPECT_LT(sound.level(2.85, 2.95), silence_db);
}

TEST_F(ExportSound, VolumeAndFadesFollowTheTimeline) {
  edit.add("music", recording("song.wav", tone(500), 4), 1000, 3000, 500).audio_adjustments = {
      .fade_in = 1, .fade_out = 1, .volume = 50};
  const Sound sound = export_sound();
  // Half the volume takes off 6 dB. Halfway through the fade in, at 1.5 s, another half makes it
  // 12. At 3.75 s a quarter of the fade out is left, which is 12 dB on top of the 6.
  EXPECT_NEAR(sound.level(1.45, 1.55), tone_db - 12, 0.5);
  EXPECT_NEAR(sound.level(2.1, 2.9), tone_db - 6, 0.5);
  EXPECT_NEAR(sound.level(3.7, 3.8), tone_db - 18, 0.5);
}

TEST_F(ExportSound, MutedAndDetachedClipsAreSilentWhateverATextSays) {
  const std::string video =
      make_media(sandbox / "video.mp4", {.video = "color=s=16x16", .audio = "sine"});
  edit.add("video", video, 0, 500);
  EXPECT_GT(export_sound().level(0.1, 0.4), -30);

  config.width = config.height = 64;
  edit.track("video").muted = true;
  edit.add("pip", video, 0, 500).source_audio_enabled = false;
  // The text reads like a label of a filter graph. It must not pass for a sound output when no
  // clip supplies one.
  edit.add_text("[a_out]", 0, 500);
  EXPECT_EQ(export_sound().channels, 0);
}

TEST_F(ExportSound, TheFileDecidesWhetherAClipHasSoundWhateverTheProjectSays) {
  const std::string silent = make_media(sandbox / "silent.mp4", {.video = "color=s=16x16"});
  const std::string song = recording("song.wav", tone(500), 1);
  for (const std::optional<bool> claim : {std::optional(true), std::optional<bool>()}) {
    edit = {};
    edit.add("video", silent, 0, 1000);
    edit.add("pip", silent, 0, 1000);
    edit.add("music", silent, 0, 1000);
    edit.add("voice", song, 500, 500);
    // Overrides the claim of every asset, the silent ones and the song alike: a wrong or absent
    // claim may neither break the export nor lose the voice.
    for (KivoAsset& asset : edit.project.assets) asset.has_audio = claim;
    const Sound sound = export_sound();
    EXPECT_LT(sound.level(0.05, 0.45), silence_db);
    EXPECT_NEAR(sound.level_at(500, 0.55, 0.95), tone_db, 0.5);
  }

  edit = {};
  edit.add("video", song, 0, 1000);
  EXPECT_EQ(error_of(prepare_export(edit.project, config)),
            "Cannot show " + song + " on a picture track: the file has no picture");
}

TEST_F(ExportSound, SoundThatEndsBeforeThePictureIsReadApartFromIt) {
  for (const int sound_seconds : {4, 2}) {
    const std::string video = make_media(
        sandbox / "video.mp4",
        {.video = "color=s=16x16", .audio = fmt::format("sine=d={}", sound_seconds), .seconds = 4});
    edit = {};
    edit.add("video", video, 0, 2500, 1500);
    // The clip plays the file from 1.5 to 4 s. Sound of 4 s lasts as long as the picture and
    // shares its input; sound of 2 s ends earlier and gets an input of its own.
    EXPECT_EQ(must(prepare_export(edit.project, config)).graph.inputs.size(),
              sound_seconds == 4 ? 1 : 2);
  }
  // Exports the last round's clip, whose sound ends at 2 s. The window is 1.6 to 1.9 s in the
  // file, where it still plays.
  EXPECT_GT(export_sound().level(0.1, 0.4), -30);
}

TEST_F(ExportSound, EveryChannelOfSurroundSoundIsDelayed) {
  edit.add("music", recording("film.wav", "0|0|" + tone(500) + "|0|0|0", 1), 1000, 1000);
  const Sound alone = export_sound();
  ASSERT_EQ(alone.channels, 6);
  // Only the third of six channels carries the tone. A delay applied to just the first channels
  // would let it sound at once, a second too early.
  EXPECT_LT(alone.level(0, 0.9, 2), silence_db);
  EXPECT_NEAR(alone.level(1.1, 1.9, 2), tone_db, 0.5);

  edit.add("voice", recording("stereo.wav", "0|0", 1), 0, 1000);
  const Sound mixed = export_sound();
  ASSERT_EQ(mixed.channels, 2);
  EXPECT_LT(mixed.level(0, 0.9), silence_db);
  // The stereo clip makes the mix stereo, and the centre channel goes to both sides at 0.707 of
  // its level, 3 dB down.
  EXPECT_NEAR(mixed.level(1.1, 1.9), tone_db - 3, 0.5);
}

TEST_F(ExportSound, AMonoFirstClipLeavesTheMixStereo) {
  edit.add("music", recording("mono.wav", tone(500), 1), 0, 1000);
  edit.add("music", recording("left.wav", tone(500) + "|0", 1), 1000, 1000);
  const Sound sound = export_sound();
  ASSERT_EQ(sound.channels, 2);
  // The mono tone must reach both sides at full level, while the clip after it keeps its right
  // side silent.
  EXPECT_NEAR(sound.level(0.1, 0.9, 0), tone_db, 0.5);
  EXPECT_NEAR(sound.level(0.1, 0.9, 1), tone_db, 0.5);
  EXPECT_NEAR(sound.level(1.1, 1.9, 0), tone_db, 0.5);
  EXPECT_LT(sound.level(1.1, 1.9, 1), silence_db);
}

TEST_F(ExportSound, TheFirstOfSeveralSoundStreamsDecidesTheChannels) {
  const std::string film = sandbox / "film.mka";
  // The maps put the surround stream before the stereo one, and copying leaves the channels of
  // both as they are.
  ffmpeg({"-i", recording("surround.wav", "0|0|" + tone(500) + "|0|0|0", 1), "-i",
          recording("commentary.wav", "0|0", 1), "-map", "0", "-map", "1", "-c", "copy", film});
  edit.add("music", film, 1000, 1000);
  const Sound sound = export_sound();
  ASSERT_EQ(sound.channels, 6);
  EXPECT_LT(sound.level(0, 0.9, 2), silence_db);
}

TEST_F(ExportSound, EveryNoiseReductionLowersHissAndKeepsTheSignal) {
  const std::vector<std::string> modes{"none", "mode1",    "mode2",    "mode3",
                                       "gate", "spectral", "adaptive", "unknown"};
  // Even noise within 0.00975 has a level of 0.00975 / sqrt(3) = 0.0056, or -45 dB. The tone joins
  // it after 1 s, so each clip has a stretch of hiss alone to measure.
  const std::string noisy =
      recording("noisy.wav", "0.00975*(2*random(0)-1)+gte(t,1)*" + tone(1000), 2);
  for (std::size_t i = 0; i < modes.size(); ++i) {
    edit.add("music", noisy, i * 2000, 2000).audio_adjustments = {.noise_reduction = modes[i]};
  }
  const Sound sound = export_sound();
  const auto hiss = [&](double mode) { return sound.level(mode * 2 + 0.4, mode * 2 + 0.9); };
  EXPECT_NEAR(hiss(0), -45, 2);
  // The mode "unknown" is held to the same limits, so a name without a filter of its own must
  // still reduce the noise.
  for (double i = 1; const std::string& mode : std::span(modes).subspan(1)) {
    EXPECT_LT(hiss(i), hiss(0) - 10) << mode;
    EXPECT_NEAR(sound.level_at(1000, i * 2 + 1.4, i * 2 + 1.9), tone_db, 1) << mode;
    ++i;
  }
  EXPECT_LT(hiss(2), hiss(1) - 5);
  EXPECT_LT(hiss(3), hiss(2) - 5);
}

TEST_F(ExportSound, EveryEqualizerMovesItsBand) {
  const std::vector<std::tuple<std::string, int, double>> cases{
      {"original", 1000, 0},   {"electronic", 1000, 8}, {"headphones", 200, -3},
      {"classical", 1500, 3},  {"warm", 150, 4},        {"rock", 100, 6},
      {"enhanced-bass", 60, 8}};
  // Halving puts each tone 6 dB below tone_db. The six together peak at 0.3 at most, and even with
  // all raised by 8 dB, about 2.5 times, they stay under 1 and do not clip.
  const std::string chord = recording("chord.wav",
                                      fmt::format("({}+{}+{}+{}+{}+{})/2", tone(60), tone(100),
                                                  tone(150), tone(200), tone(1000), tone(1500)),
                                      1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    edit.add("music", chord, i * 1000, 1000).audio_adjustments = {.equalizer = get<0>(cases[i])};
  }
  const Sound sound = export_sound();
  for (double start = 0; const auto& [name, hertz, gain_db] : cases) {
    EXPECT_NEAR(sound.level_at(hertz, start + 0.3, start + 0.8), tone_db - 6 + gain_db, 0.7)
        << name;
    ++start;
  }
}

TEST_F(ExportSound, EveryReverbEchoesAfterItsDelayEvenPastTheEnd) {
  const std::vector<std::pair<std::string, double>> first_echoes{
      {"psychedelic", 0.2}, {"magnetic", 0.5}, {"karaoke", 1},
      {"warm", 1.8},        {"ethereal", 3},   {"distant", 4}};
  const std::string beep = recording("beep.wav", tone(500), 1);
  for (std::size_t i = 0; i < first_echoes.size(); ++i) {
    // The clips start 6 s apart, longer than the longest delay of 4 s. The last beep ends at 30.1
    // s and its echo comes at 34, so the export must run on past its last clip.
    edit.add("music", beep, i * 6000, 100).audio_adjustments = {.reverb = first_echoes[i].first};
  }
  const Sound sound = export_sound();
  for (double start = 0; const auto& [name, delay] : first_echoes) {
    EXPECT_LT(sound.level(start + 0.14, start + delay - 0.04), silence_db) << name;
    EXPECT_GT(sound.level(start + delay, start + delay + 0.1), tone_db - 15) << name;
    start += 6;
  }
}

}  // namespace
}  // namespace kivo::test
