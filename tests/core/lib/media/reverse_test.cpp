/*
 * Reverses generated clips and checks that their frame numbers count down and that a beep lies
 * where its mirror image belongs. Tests of ffmpeg_reverse_video also follow its events, its output
 * path and its reuse of earlier results. Others call render_reversed directly with a byte budget,
 * either ample or so tight that the video is reversed in pieces and joined. Both ways have to give
 * the same picture and sound, so several tests run the same input through each.
 */
#include "lib/media/reverse.h"

#include <cmath>
#include <cstring>

#include <gmock/gmock.h>

#include "lib/media/probe.h"
#include "lib/media/reverse_render.h"
#include "support/media.h"
#include "support/recording_app.h"
#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;

// The order in which a reversed clip shows its frames: countdown(3) is 2, 1, 0, and countdown(0)
// is empty.
std::vector<int> countdown(int count) {
  std::vector<int> numbers;
  while (count > 0) numbers.push_back(--count);
  return numbers;
}

/// The seconds at which the sound is first and last heard.
std::vector<double> beep_span(const std::string& video) {
  // Silence is filled in from time zero, so a sample's index tells its time even when the sound
  // starts late or has gaps.
  const std::string bytes =
      ffmpeg({"-i", video, "-af", "aresample=async=1:first_pts=0", "-f", "f32le", "-"});
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), bytes.size());
  // Sound below a quarter of full scale counts as silence.
  const auto loud = [](float sample) { return std::abs(sample) > 0.25; };
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  // base() of a reverse iterator points one past the sample found, which makes this the end of the
  // beep. Without any loud sample the first value is the whole length and the second is 0, which
  // matches no expected beep.
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
  return {static_cast<double>(first - samples.begin()) / 16000,
          static_cast<double>(last - samples.begin()) / 16000};
}

// The beep lies between 0.5 s and 1 s of the source, and a moment t moves to seconds - t. For a
// clip of 2 s it is therefore heard from 1 s to 1.5 s, give or take 5 ms.
auto is_reversed_beep(double seconds) {
  return ElementsAre(DoubleNear(seconds - 1, 0.005), DoubleNear(seconds - 0.5, 0.005));
}

/// Small enough for pieces of ten frames and of 0.7 s of sound.
constexpr double tight_budget_bytes = 2 * 10 * 64 * 48 * 1.5;

// Fails unless the tight budget really led to pieces and the temporary folder is empty afterwards,
// so callers only need to check the output.
std::string reversed_in_pieces(const std::string& input) {
  std::string output = input + ".reversed.mp4";
  const ProcessOutput run = must(render_reversed(input, output, tight_budget_bytes));
  EXPECT_TRUE(run.status.success()) << run.err;
  // ffmpeg marks a stream that it passes on without coding it again with "(copy)", which happens
  // here when finished pieces are joined.
  EXPECT_THAT(run.err, HasSubstr("(copy)")) << "it was reversed whole";
  EXPECT_TRUE(fs::is_empty(must(user_temp_dir())));
  return output;
}

TEST(Reverse, WritesPictureAndSoundBackwardsIntoTheDataFolder) {
  const Sandbox box;
  RecordingApp app;
  const std::string input = make_media(
      box / "clip.final.mov", {numbered_frames("25", 50), beep(2), 2, {"-c:a", "pcm_s16le"}});

  const MediaFileResult result = must(ffmpeg_reverse_video(input, app));
  // Only the last ending is dropped from the name: clip.final.mov becomes clip.final_reversed_, a
  // number and .mp4.
  EXPECT_THAT(result.path, MatchesRegex(box.data_dir().string() +
                                        R"(/reversed/clip\.final_reversed_[0-9]+\.mp4)"));
  // 50 frames at 25 a second last 2000 ms.
  EXPECT_EQ(result.media_info.duration_ms, 2000);
  EXPECT_EQ(frame_numbers(result.path), countdown(50));
  EXPECT_THAT(beep_span(result.path), is_reversed_beep(2));
  ASSERT_THAT(app.event_names(), ElementsAre("reverse-started", "reverse-completed"));
  EXPECT_EQ(app.events()[0].payload, "null");
  // The payload is JSON text, so the path arrives quoted and escaped.
  EXPECT_EQ(app.events()[1].payload, json::write(result.path));
}

TEST(Reverse, AFinishedReversalOfTheSameSourceIsTakenUpRatherThanWrittenAgain) {
  const Sandbox box;
  const fs::path folder = box.data_dir() / "reversed";
  const std::string input = make_media(box / "clip.mp4", {numbered_frames("25", 10), "", 0.4});
  // Counts the videos alone, so that other files kept in the folder do not matter.
  const auto videos = [&] {
    std::vector<std::string> names;
    for (const std::string& name : names_in(folder)) {
      if (name.ends_with(".mp4")) names.push_back(name);
    }
    return names;
  };
  // Each run sends both events and gives a correct reversal, whether it was written now or taken
  // up from before.
  const auto reversed = [&] {
    RecordingApp app;
    const std::string path = must(ffmpeg_reverse_video(input, app)).path;
    EXPECT_THAT(app.event_names(), ElementsAre("reverse-started", "reverse-completed"));
    EXPECT_EQ(frame_numbers(path), countdown(10));
    return path;
  };

  const std::string first = reversed();
  const auto made = fs::last_write_time(first);
  EXPECT_EQ(reversed(), first);
  // The same path could also mean that the file was written over; the unchanged time rules that
  // out.
  EXPECT_EQ(fs::last_write_time(first), made);
  EXPECT_EQ(videos().size(), 1);

  // A source that has changed since, or a reversal that is gone, is reversed anew; the earlier
  // file may belong to a saved project and stays.
  fs::last_write_time(input, fs::file_time_type::clock::now() + std::chrono::seconds(5));
  const std::string second = reversed();
  EXPECT_NE(second, first);
  // The new reversal is taken up in its turn, so the changed source is not reversed on every call.
  EXPECT_EQ(reversed(), second);
  fs::remove(second);
  const std::string third = reversed();
  EXPECT_NE(third, second);
  // The first and the third are left, since the second was removed.
  EXPECT_EQ(videos().size(), 2);
  EXPECT_TRUE(path_exists(first));
}

/// Notes at each event whether a reversal counts as running.
class RunningAtEachEvent : public AppHandle {
 public:
  std::vector<bool> running;
  void request_exit(int) override {}

 private:
  // Asks while the event is being sent, which is what a listener reacting to it would see.
  void emit_json(std::string_view, std::string) override { running.push_back(reversal_running()); }
};

TEST(Reverse, CountsAsRunningFromItsFirstEventToItsLast) {
  const Sandbox box;
  RunningAtEachEvent app;
  // One run succeeds and one fails for want of a file. Each sends a first and a last event, which
  // makes four answers.
  for (const std::string& input : {make_media(box / "clip.mp4", {"color=s=16x16"}), box / "gone"}) {
    std::ignore = ffmpeg_reverse_video(input, app);
  }
  EXPECT_THAT(app.running, ElementsAre(true, true, true, true));
  RecordingApp page;
  // Once the calls have returned, the command that the page uses must say that nothing runs.
  EXPECT_EQ(must(page.invoke("reversal_running")), "false");
}

TEST(Reverse, EveryFailureEndsWithTheErrorEventThatSaysWhyAndLeavesNoFile) {
  const Sandbox box;
  // The same cause must stand in the returned error and in the event, though the words around it
  // differ.
  const auto fails_for = [](const std::string& input, const std::string& cause) {
    RecordingApp app;
    EXPECT_EQ(error_of(ffmpeg_reverse_video(input, app)),
              fmt::format("ffmpeg failed to reverse video ({})", cause));
    EXPECT_THAT(app.event_names(), ElementsAre("reverse-started", "reverse-error"));
    // The expected text contains a bracket followed by a quote, which would end a plain raw
    // string; hence the x in its delimiter.
    EXPECT_EQ(app.events().back().payload, fmt::format(R"x("FFmpeg reverse failed ({})")x", cause));
  };
  fails_for(box / "gone.mp4", fmt::format("{}: No such file or directory", box / "gone.mp4"));
  fails_for(box.write("text.mp4", "hello"),
            fmt::format("{}: Invalid data found when processing input", box / "text.mp4"));

  // A disk that fills up: ffmpeg's line names the cause, not its banner or the last words.
  const fs::path reversed = box.data_dir() / "reversed";
  const std::string clip = make_media(box / "clip.mp4", {"testsrc2=s=320x240", "sine", 2});
  // The folder becomes a file system of 16 KB, too small for two seconds of 320x240 video. This
  // takes the right to mount, and the folder must already exist.
  ASSERT_EQ(
      std::system(fmt::format("mount -t tmpfs -o size=16k tmpfs '{}'", reversed.string()).c_str()),
      0);
  RecordingApp app;
  const std::string error = error_of(ffmpeg_reverse_video(clip, app));
  // Unmounted before the checks, since a folder that is still a mount point could not be removed
  // further down.
  std::ignore = std::system(fmt::format("umount -l '{}'", reversed.string()).c_str());
  EXPECT_THAT(error,
              MatchesRegex("ffmpeg failed to reverse video \\(.*No space left on device\\)"));
  EXPECT_THAT(app.events().back().payload, HasSubstr("No space left on device"));
  EXPECT_TRUE(fs::is_empty(reversed));

  // remove takes a folder only when it is empty. A plain file then occupies its name, so the
  // folder cannot be created again.
  fs::remove(reversed);
  box.write(reversed.string(), "");
  RecordingApp refused;
  // The input is missing as well, yet the folder is what gets reported, because it is created
  // before the input is looked at.
  EXPECT_THAT(error_of(ffmpeg_reverse_video(box / "gone.mp4", refused)),
              HasSubstr("Failed to create reversed dir: "));
  EXPECT_THAT(refused.events().back().payload,
              MatchesRegex(R"x("FFmpeg reverse failed \(Failed to create reversed dir: .*\)")x"));
}

TEST(ReverseInPieces, KeepsEveryFrameOnceAndTheSoundInStep) {
  struct Case {
    const char* name;
    int frames;
    double sound_seconds;
    std::vector<std::string> output_args;
  };
  // With pieces of ten frames, 61 frames leave a last piece of one. At 30000/1001 frames a second,
  // 60 frames last 2.002 s, so sound of 1.2 s ends early, and 45 frames last about 1.5 s, so sound
  // of 3 s goes on beyond them.
  const std::vector<Case> cases{
      {"last piece of one frame.mov", 61, 2.035, {"-c:a", "pcm_s16le", "-bf", "3"}},
      {"sound ends early.mp4", 60, 1.2, {}},
      {"sound goes on.mp4", 45, 3, {}},
  };
  const Sandbox box;
  // The quote, the space and the %d in this name can mean something to ffmpeg's lists and file
  // patterns, so they must be taken literally wherever temporary files are named.
  const fs::path awkward = box.path() / "it's 100%d?";
  fs::create_directory(awkward);
  const ScopedEnv temp_dir("TMPDIR", awkward);

  for (const auto& [name, frames, sound_seconds, output_args] : cases) {
    SCOPED_TRACE(name);
    const std::string output = reversed_in_pieces(make_media(
        box / name, {numbered_frames("30000/1001", frames), beep(sound_seconds), 9, output_args}));
    EXPECT_EQ(frame_numbers(output), countdown(frames));
    // The exact fraction has to survive the joining; a rate rounded to 29.97 would not be equal.
    EXPECT_EQ(must(probe_media(output)).video.value().fps, 30000.0 / 1001);
    // The mirror stands at the end of the picture, even when the sound is shorter or longer. For
    // 61 frames that is 2.035 s, which puts the beep at 1.035 s to 1.535 s.
    EXPECT_THAT(beep_span(output), is_reversed_beep(frames * 1.001 / 30));
  }
}

/// The frame that the reversed video shows when its reversed beep begins, which began the beep's
/// last moment, one second into the sound, before.
int frame_at_reversed_beep(const std::string& reversed) {
  const double loud_from = beep_span(reversed).front();
  const std::vector<int> frames = frame_numbers(reversed);
  return frames.at(static_cast<std::size_t>(std::lround(loud_from * 50)));
}

TEST(Reverse, KeepsSoundAndPictureInStepWhenTheyStartOrEndApart) {
  struct Case {
    const char* name;
    double picture_delay;
    double sound_seconds;
  };
  const std::vector<Case> cases{
      {"sound one second longer.mp4", 0, 3},
      {"picture half a second late.mkv", 0.5, 2.5},
  };
  const Sandbox box;
  for (const auto& [name, picture_delay, sound_seconds] : cases) {
    const std::string picture =
        make_media(box / "picture.mkv", {numbered_frames("50", 100), "", 2});
    const std::string sound = make_media(box / "sound.wav", {"", beep(sound_seconds), 9});
    const std::string input = box / name;
    // The offset applies to the input named right after it, so it delays the picture and not the
    // sound.
    ffmpeg({"-itsoffset", fmt::format("{}", picture_delay), "-i", picture, "-i", sound, "-c:v",
            "copy", "-c:a", "aac", input});
    // The beep's last moment lies one second into the sound.
    const int expected = static_cast<int>(std::lround((1 - picture_delay) * 50));
    // The first budget is ample for reversing the clip whole, the second forces pieces.
    for (const double budget : {1e9, tight_budget_bytes}) {
      SCOPED_TRACE(fmt::format("{}, budget {}", name, budget));
      const std::string output = box / "reversed.mp4";
      const ProcessOutput run = must(render_reversed(input, output, budget));
      ASSERT_TRUE(run.status.success()) << run.err;
      // Within a frame of 20 ms.
      EXPECT_NEAR(frame_at_reversed_beep(output), expected, 1);
    }
  }
}

TEST(Reverse, TakesAnOddSizeAndLosesOneRowAndColumn) {
  const Sandbox box;
  // The full-colour format comes before the crop because formats with halved colour planes cannot
  // be cut to an odd size exactly.
  const std::string input =
      make_media(box / "city.mpg", {"testsrc2=s=64x48,format=yuv444p,crop=63:47:0:0",
                                    "sine",
                                    1,
                                    {"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob"}});
  // Makes sure that the input really is odd, as the checks below would otherwise prove nothing.
  ASSERT_EQ(must(probe_media(input)).video.value().height, 47);
  for (const double budget : {1e9, tight_budget_bytes}) {
    const std::string output = box / "reversed.mp4";
    const ProcessOutput run = must(render_reversed(input, output, budget));
    ASSERT_TRUE(run.status.success()) << run.err;
    const MediaInfo info = must(probe_media(output));
    // Video with halved colour planes needs even sides, so 63x47 becomes 62x46.
    EXPECT_EQ(info.video.value().width, 62);
    EXPECT_EQ(info.video.value().height, 46);
  }
}

TEST(ReverseInPieces, TakesASilentRecordingThatCannotSeekAndStatesNoLength) {
  const Sandbox box;
  // A bare H.264 stream has no container around it, hence no index to seek by and no stated
  // duration. Its 35 frames make three full pieces and a half one.
  const std::string input = make_media(box / "raw.h264", {numbered_frames("25", 35), "", 9});
  const std::string output = reversed_in_pieces(input);
  EXPECT_EQ(frame_numbers(output), countdown(35));
  EXPECT_FALSE(must(probe_media(output)).audio);
}

TEST(ReverseInPieces, TurnsAPhoneVideoUprightExactlyOnce) {
  const Sandbox box;
  ffmpeg({"-i", make_media(box / "stored.mp4", {numbered_frames("25", 25)}), "-c", "copy",
          "-metadata:s:v", "rotate=90", box / "phone.mp4"});
  const MediaInfo info = must(probe_media(reversed_in_pieces(box / "phone.mp4")));
  // The probe reports the size as displayed. If the frames were turned and the rotation note were
  // kept too, it would be 64x48 again.
  EXPECT_EQ(info.video.value().width, 48);
  EXPECT_EQ(info.video.value().height, 64);
}

}  // namespace
}  // namespace kivo::test
