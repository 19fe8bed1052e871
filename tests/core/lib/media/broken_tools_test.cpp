/*
 * Checks what the media commands report when ffprobe or ffmpeg is absent, misbehaves or hangs. The
 * one test that runs normally copies the test program into a sandbox and starts it there with a
 * filter for the disabled suite, whose tests then do the real work. These place scripts under
 * tools in their working directory and compare the commands' error texts. Time limits are
 * shortened through a scoped object, because they are shared by the commands of the process.
 */
#include <future>

#include <gmock/gmock.h>

#include "lib/dispatcher.h"
#include "lib/library/local_library.h"
#include "lib/media/audio.h"
#include "lib/media/filmstrip.h"
#include "lib/media/preview_copy.h"
#include "lib/media/probe.h"
#include "lib/media/reverse.h"
#include "lib/media/thumbnail.h"
#include "support/media.h"
#include "support/recording_app.h"
#include "support/results.h"
#include "support/sandbox.h"
#include "utils/tool_lookup.h"
#include "utils/tool_run.h"

namespace kivo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::StartsWith;

// Replaces the tool time limits for a scope and puts the former ones back at its end. Scopes must
// end in reverse order of their start, since each restores what it found.
class ScopedToolTimeLimits {
 public:
  explicit ScopedToolTimeLimits(const ToolTimeLimits& limits) { set_tool_time_limits(limits); }
  // A copy would restore the limits a second time, possibly after others had been set.
  ScopedToolTimeLimits(const ScopedToolTimeLimits&) = delete;
  ~ScopedToolTimeLimits() { set_tool_time_limits(before_); }

 private:
  // The initializer runs before the constructor's body, so this holds the limits from before the
  // change.
  ToolTimeLimits before_ = tool_time_limits();
};

/// The system's own copy of a tool, found on the search path.
fs::path system_tool(const std::string& name) {
  std::string found = must(run_process({"sh", {"-c", "command -v " + name}})).out;
  // The shell's output ends with a line feed, which would become part of the path and leave the
  // symlinks pointing nowhere.
  if (found.ends_with('\n')) found.pop_back();
  return found;
}

auto elapsed_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::steady_clock::now() - start;
}

// The tools beside the program always win the search, so these tests run in a copy of the program
// that has none.
TEST(BrokenTools, AreReportedByACopyOfTheProgramElsewhere) {
  const Sandbox box;
  const ScopedWorkingDir here(box.path());
  fs::copy_file(must(executable_path()), box / "tests");
  // The suite's DISABLED_ prefix keeps it out of ordinary runs, so the copy needs the flag as well
  // as the filter.
  const ProcessOutput run = must(run_process(
      {box / "tests", {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_NoTools.*"}}));
  EXPECT_TRUE(run.status.success()) << run.out << run.err;
  // The count shows that the filter really matched the suite. It has to change whenever a
  // DISABLED_NoTools test is added or removed.
  EXPECT_THAT(run.out, testing::HasSubstr("[  PASSED  ] 3 tests"));
}

TEST(DISABLED_NoTools, EveryCommandPassesOnTheLookupsText) {
  const Sandbox box;
  const std::string video = box.write("a.mp4", "");
  // The expected texts are taken from the lookup itself, so the checks hold whatever its wording
  // is.
  const std::string no_ffprobe = resolve_tool("ffprobe").error();
  const std::string no_ffmpeg = resolve_tool("ffmpeg").error();
  RecordingApp app;

  EXPECT_EQ(error_of(probe_media(video)), no_ffprobe);
  EXPECT_EQ(error_of(ffprobe_version()), no_ffprobe);
  // The filmstrip and the preview copy probe their input first, so they name ffprobe where the
  // thumbnail, the audio and the reversal name ffmpeg.
  EXPECT_EQ(error_of(ffmpeg_extract_filmstrip_frames(video, {})), no_ffprobe);
  EXPECT_EQ(error_of(ffmpeg_extract_thumbnail(video)), no_ffmpeg);
  EXPECT_EQ(error_of(ffmpeg_extract_audio(video, box / "out")), no_ffmpeg);
  EXPECT_EQ(error_of(ffmpeg_reverse_video(video, app)), no_ffmpeg);
  EXPECT_THAT(app.event_names(), ElementsAre("reverse-started", "reverse-error"));
  EXPECT_EQ(error_of(ffmpeg_make_preview_copy(video, app)), no_ffprobe);
  EXPECT_EQ(app.event_names().back(), "preview-copy-error");
  // Adding to the library does not fail without the probe; the entry just has no kind.
  EXPECT_EQ(must(local_library_add({video})).at(0).kind, std::nullopt);
}

TEST(DISABLED_NoTools, AToolThatMisbehavesGivesAnErrorText) {
  const Sandbox box;
  const ScopedWorkingDir here(box.path());

  box.write_script("tools/ffprobe", "echo '{} and more'");
  EXPECT_THAT(error_of(probe_media("a")), StartsWith("ffprobe json parse: trailing characters"));

  // The byte 0377 is not valid UTF-8 and becomes U+FFFD, which takes three bytes: 3 + 1000000
  // gives the length checked below. That much output also overfills a pipe, so it has to be read
  // while the tool is still running.
  box.write_script("tools/ffprobe", R"(printf '\377'>&2; yes | head -c 1000000 >&2; exit 1)");
  EXPECT_THAT(error_of(probe_media("a")), StartsWith("\uFFFDy\ny\n"));
  EXPECT_EQ(error_of(ffprobe_version()).size(), 1000003);

  // The script exists but its interpreter does not, and the system reports this as a missing file
  // when the program is started.
  box.write("tools/ffprobe", "#!/no/such/shell\n");
  EXPECT_THAT(error_of(probe_media("a")), StartsWith("ffprobe exec failed: No such file"));
  EXPECT_THAT(error_of(ffprobe_version()), StartsWith("ffprobe error: No such file"));

  // A failure without a word says so, never an empty text.
  box.write_script("tools/ffprobe", "echo; exit 3");
  EXPECT_EQ(error_of(probe_media("a")), "ffprobe failed without an error message (exit code: 3)");
  EXPECT_EQ(error_of(ffprobe_version()), "ffprobe failed without an error message (exit code: 3)");
  const std::string video = box.write("a.mp4", "");
  // The shell kills itself, so there is a signal to report instead of an exit code.
  box.write_script("tools/ffmpeg", "kill -9 $$");
  EXPECT_EQ(error_of(ffmpeg_extract_thumbnail(video)),
            "ffmpeg failed to extract thumbnail. stderr: ffmpeg failed without an error message "
            "(signal: 9)");
  EXPECT_EQ(error_of(ffmpeg_extract_audio(video, box / "out")),
            "ffmpeg failed to extract audio. stderr: ffmpeg failed without an error message "
            "(signal: 9)");
}

TEST(DISABLED_NoTools, AToolThatHangsIsStoppedAtItsTimeLimitAndTheCommandSaysSo) {
  const Sandbox box;
  const ScopedWorkingDir here(box.path());
  fs::create_directories(box / "tools");
  // The real tools are needed to make the clip, and ffprobe stays in place for the commands that
  // probe before they run ffmpeg.
  fs::create_symlink(system_tool("ffprobe"), box / "tools/ffprobe");
  fs::create_symlink(system_tool("ffmpeg"), box / "tools/ffmpeg");
  const std::string video = make_media(box / "clip.mp4", {"color=red:s=64x48", "sine", 2});
  // Well before the stand-ins would end by themselves, even on a busy machine.
  const auto within_the_limit = [](auto command) {
    const auto start = std::chrono::steady_clock::now();
    auto result = command();
    EXPECT_LT(elapsed_since(start), 15s);
    return error_of(result);
  };
  RecordingApp app;

  // Stand-ins that would give up after half a minute, had they not been stopped long before.
  // A word first, then silence: a transcode is let go on for only as long as it says something.
  // The real ffprobe that comes first has all the time it needs, however busy the machine.
  std::optional<ScopedToolTimeLimits> limits(
      std::in_place, ToolTimeLimits{.probe = 60s, .frames = 400ms, .transcode_quiet = 500ms});
  // The link goes first, because writing through it could reach the system's own ffmpeg.
  fs::remove(box / "tools/ffmpeg");
  // With exec the sleep takes over the shell's process, so stopping that process leaves no
  // sleeping child behind.
  box.write_script("tools/ffmpeg", "echo 'Opening the input...' >&2; exec sleep 30");
  EXPECT_EQ(within_the_limit([&] { return ffmpeg_extract_thumbnail(video); }),
            "ffmpeg did not finish within 0.4 seconds and was stopped");
  EXPECT_EQ(within_the_limit([&] { return ffmpeg_extract_filmstrip_frames(video, 3); }),
            "ffmpeg did not finish within 0.4 seconds and was stopped");
  EXPECT_EQ(within_the_limit([&] { return ffmpeg_extract_audio(video, box / "out"); }),
            "ffmpeg wrote nothing for 0.5 seconds and was stopped");
  EXPECT_EQ(within_the_limit([&] { return ffmpeg_make_preview_copy(video, app); }),
            "ffmpeg wrote nothing for 0.5 seconds and was stopped");
  EXPECT_EQ(within_the_limit([&] { return ffmpeg_reverse_video(video, app); }),
            "ffmpeg wrote nothing for 0.5 seconds and was stopped");
  EXPECT_THAT(app.event_names(), testing::Contains("reverse-error"));
  // A stopped transcode must leave no partial file in the previews folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(box.data_dir() / "previews"), {}), 0);

  // Restores the original limits before the next object records the current ones as its own state
  // to return to.
  limits.reset();
  limits.emplace(ToolTimeLimits{.probe = 300ms});
  fs::remove(box / "tools/ffprobe");
  box.write_script("tools/ffprobe", "exec sleep 30");
  EXPECT_EQ(within_the_limit([&] { return probe_media(video); }),
            "ffprobe did not finish within 0.3 seconds and was stopped");
  EXPECT_EQ(within_the_limit(ffprobe_version),
            "ffprobe did not finish within 0.3 seconds and was stopped");

  // The page's call is accepted at once and answered from a worker once the tool is stopped.
  std::promise<Result<std::string>> answer;
  const auto start = std::chrono::steady_clock::now();
  // Declared after the promise and so destroyed before it, while the callback's target still
  // exists.
  Dispatcher dispatcher(app);
  dispatcher.invoke_handler("probe_media", fmt::format(R"({{"path":"{}"}})", video),
                            [&](Result<std::string> given) { answer.set_value(std::move(given)); });
  // The bound is shorter than the 300 ms limit, so the call cannot have waited for the tool to be
  // stopped.
  EXPECT_LT(elapsed_since(start), 200ms);
  // Waiting on the future blocks until the callback has delivered the answer.
  EXPECT_EQ(error_of(answer.get_future().get()),
            "ffprobe did not finish within 0.3 seconds and was stopped");
}

}  // namespace
}  // namespace kivo::test
