/*
 * Drives exports from their start to the closing event and checks what the application hears, what
 * becomes of the output file and what stays on disk. ExportRun exports small or blank projects
 * with the real ffmpeg; ExportMonitor puts a shell script in its place and feeds it to the same
 * monitor. An export fills the fixture's one ExportState, and its monitor reports to a
 * RecordingApp kept in a list. Tests wait for an event before they look at results, and shut the
 * state down where a late event or file would matter. The last tests check settings, decoder
 * threads and quoting without running an export.
 */
#include <future>
#include <list>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "export/commands.h"
#include "export/ffmpeg_command.h"
#include "export/monitor.h"
#include "export/rendering.h"
#include "json/write.h"
#include "lib/media/probe.h"
#include "support/recording_app.h"
#include "support/results.h"
#include "utils/tool_run.h"

namespace kivo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// Accepts whichever ending comes, so an export that ends the wrong way fails on the returned name
// or payload and does not leave the test waiting for another event.
Event wait_for_end(const RecordingApp& app) {
  return app.wait_for({"export-finished", "export-error", "export-cancelled"});
}

/// The events from the first one on that is not progress.
std::vector<std::string> closing_events(const RecordingApp& app) {
  // Drops just the leading run of progress events. Progress that arrives after the end stays in
  // the list, so finished followed by progress gives two names and fails a check for one closing
  // event.
  auto names = app.event_names();
  names.erase(names.begin(), std::ranges::find_if(names, [](const std::string& name) {
                return name != "export-progress";
              }));
  return names;
}

// Shares one export state within a test, and a fresh one between tests. The inherited `config`
// names the target, and tests change it before they start an export.
class ExportRun : public RenderingTest {
 protected:
  /// A blank project; ten hours of it outlast any test.
  static KivoProject blank(std::uint64_t duration_ms = 36000000) {
    Edit blank;
    blank.add_cues({}, 0, duration_ms);
    return blank.project;
  }

  /// Each export reports to an application of its own, so that no event can be mistaken.
  RecordingApp& start(const KivoProject& project) {
    // The new application is the last in the list, and its reference stays valid while later
    // exports add more.
    must(export_video(apps.emplace_back(), *state, project, config));
    return apps.back();
  }

  /// Ends the state as closing the window does; no monitor runs afterwards.
  void shut_down() { state.reset(); }

  static std::vector<fs::path> temporary_files() {
    return {fs::directory_iterator(must(run_temp_dir())), {}};
  }

  /// What exports left beside the output file.
  std::vector<std::string> drafts() const {
    // Looks in the folder of the current output path, so a test that has pointed `config`
    // elsewhere must set it back before it asks for drafts.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(config.output_path).parent_path())) {
      if (entry.path().filename().string().starts_with(".kivo-")) names.push_back(entry.path());
    }
    return names;
  }

  // A list, because monitors and tests hold references to its elements while it grows. It stands
  // before the state, so the state is destroyed first and the applications outlive the monitors
  // that report to them.
  std::list<RecordingApp> apps;
  // Optional, so that shut_down can destroy it in the middle of a test; it must not be
  // dereferenced after that.
  std::optional<ExportState> state{std::in_place};
};

TEST_F(ExportRun, ProgressRisesToAllTheFramesAndTheScriptIsDeleted) {
  const RecordingApp& app = start(blank(5000));
  EXPECT_EQ(wait_for_end(app).payload, "null");
  // Once the state is gone no monitor can add an event or hold a file, so the checks below see the
  // final result.
  shut_down();
  EXPECT_THAT(closing_events(app), ElementsAre("export-finished"));
  std::vector<double> shares;
  for (const Event& event : app.events()) {
    if (event.name == "export-progress")
      shares.push_back(nlohmann::json::parse(event.payload)["percent"]);
  }
  // Equal neighbours pass: the share may stand still but must not fall.
  EXPECT_TRUE(std::ranges::is_sorted(shares));
  // The last event is the closing one, so the last progress is the one before it. Its time may
  // stop a little short of the five seconds, hence 04 or 05.
  EXPECT_THAT(app.events().end()[-2].payload,
              testing::MatchesRegex(R"(\{"percent":1\.0,"time_str":"00:00:0[45]\.[0-9]+"\})"));
  EXPECT_THAT(temporary_files(), IsEmpty());
}

TEST_F(ExportRun, OnlyOneExportRunsAndOnlyARunningOneIsCancelled) {
  const std::string old = sandbox.write("out.mp4", "the last export");
  RecordingApp idle;
  // Cancelling with nothing running succeeds and stays silent; the check that `idle` has no events
  // at the end covers this call and the later one.
  must(export_cancel(idle, *state));
  EXPECT_EQ(json::write(must(export_status(*state))), R"({"running":false,"progress":null})");
  RecordingApp& app = start(blank());
  // Status has a progress to show only after the first report, so wait for it before asking.
  app.wait_for({"export-progress"});
  EXPECT_THAT(json::write(must(export_status(*state))),
              testing::MatchesRegex(R"(\{"running":true,"progress":\{"percent":.*\}\})"));
  // The refused start is given `idle`, which shows that a refusal comes back as the command's
  // error and not as an event.
  EXPECT_EQ(error_of(export_video(idle, *state, blank(), config)), "Export already in progress");
  // Claimed all along, so that no sweep for leftovers takes it, however long it runs.
  ASSERT_THAT(drafts(), testing::SizeIs(1));
  // Backdated by an hour, so that the draft cannot be spared merely for being new.
  fs::last_write_time(drafts()[0], fs::file_time_type::clock::now() - std::chrono::hours(1));
  remove_abandoned_drafts(sandbox.path());
  EXPECT_THAT(drafts(), testing::SizeIs(1));
  // Nothing waits for an event after this: when the command returns, the draft must be gone and
  // the old file untouched.
  must(export_cancel(app, *state));
  // Already when the page hears of it.
  EXPECT_EQ(contents(old), "the last export");
  EXPECT_THAT(drafts(), IsEmpty());
  EXPECT_EQ(json::write(must(export_status(*state))), R"({"running":false,"progress":null})");
  must(export_cancel(idle, *state));
  shut_down();
  EXPECT_THAT(closing_events(app), ElementsAre("export-cancelled"));
  EXPECT_THAT(idle.event_names(), IsEmpty());
  EXPECT_THAT(temporary_files(), IsEmpty());
}

// The export is written to a draft and then takes the old file's place. The 0640 mode has to carry
// over to the new file, and the container has to follow the target's .mkv ending.
TEST_F(ExportRun, TheFileIsReplacedOnlyOnceItIsWholeAndKeepsItsPermissionsAndFormat) {
  config.output_path = sandbox / "film.mkv";
  const std::string old = sandbox.write("film.mkv", "the last export");
  fs::permissions(old, fs::perms{0640});
  EXPECT_EQ(wait_for_end(start(blank(500))).name, "export-finished");
  EXPECT_EQ(fs::status(old).permissions(), fs::perms{0640});
  EXPECT_THAT(must(probe_media(old)).format_name, testing::Optional(HasSubstr("matroska")));
  EXPECT_THAT(drafts(), IsEmpty());
}

TEST_F(ExportRun, ShuttingDownStopsFfmpegAndDeletesTheDraft) {
  const RecordingApp& app = start(blank());
  app.wait_for({"export-progress"});
  shut_down();
  EXPECT_THAT(closing_events(app), IsEmpty());
  EXPECT_THAT(drafts(), IsEmpty());
  // Walks the command lines of the running processes. An entry that is no process, or a process
  // that ends during the walk, has no readable cmdline and counts as empty.
  for (const auto& process : fs::directory_iterator("/proc")) {
    EXPECT_THAT(read_file(process.path() / "cmdline").value_or(""),
                testing::Not(HasSubstr(config.output_path)));
  }
}

// Each case spoils one thing in a project that otherwise works, and gives the message expected for
// it. The last case spoils nothing and must finish with the payload null, which shows that the
// failures before it left the state usable.
TEST_F(ExportRun, BadInputEndsInAnErrorWithItsReasonAndTheNextExportWorks) {
  const std::string picture = still(red);
  const std::string pipe = sandbox / "pipe.mp4";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string junk = sandbox.write("junk.mp4", "not a video");
  // The payload is a JSON string, so the expected text begins with its opening quote. The prefix
  // match leaves the rest of the reason free.
  const auto failed = [](const std::string& reason) {
    return testing::StartsWith(R"("FFmpeg exited with code: 1 ()" + reason);
  };
  // These look the clip and the asset up when a case runs. The loop replaces `edit` for each case,
  // so references taken here would not survive.
  const auto clip = [&]() -> KivoClip& { return edit.track("video").clips.front(); };
  const auto source = [&]() -> std::string& { return edit.project.assets.front().path; };
  const auto output = [&](const std::string& path) { config.output_path = path; };

  // A case may be refused by the command or fail while ffmpeg runs; the loop compares both kinds
  // of message with the same matcher. In the clip size case a box 1e4 times the frame's width of
  // 160 gives the 1600000 pixels of the message.
  const std::vector<std::pair<std::function<void()>, testing::Matcher<std::string>>> cases{
      {[&] { source() = "gone.mp4"; }, "Source file does not exist: gone.mp4"},
      {[&] { source() = "concat:" + picture; }, "Source file does not exist: concat:" + picture},
      {[&] { source() = pipe; }, "Source file is not a regular file: " + pipe},
      {[&] { source() = "/dev/stderr"; },
       "Source file is not a regular file: /dev/stderr is a different file for every program"},
      {[&] { source() = junk; }, failed(junk + ": Invalid data found when processing input")},
      {[&] { output(sandbox / "no/folder.mp4"); },
       "Cannot write " + sandbox / "no/folder.mp4" + ": No such file or directory (os error 2)"},
      {[&] { output(sandbox.path()); },
       "Cannot write " + sandbox.path().string() + ": Is a directory (os error 21)"},
      {[&] { output("/dev/full"); }, "Cannot write /dev/full: Not a regular file"},
      {[&] { output(pipe); }, "Cannot write " + pipe + ": Not a regular file"},
      {[&] { config.width = 0; }, StartsWith("Export size is too small: 0x")},
      {[&] { config.width = config.height = 16000; }, "Export size is too large: 16000x16000"},
      {[&] { config.fps = -1; }, StartsWith("Export frame rate is too low: -1; ")},
      {[&] { config.fps = 1e-9; }, StartsWith("Export frame rate is too low: 1e-09; ")},
      {[&] { config.fps = 1e6; }, "Export frame rate is too high: 1000000"},
      {[&] { clip().layout = plain_layout(0, 0, 1e4, 1); },
       fmt::format("The clip of {} at 0 s is too large to export: its picture would be "
                   "1600000x96 pixels. Make its box smaller.",
                   fs::path(picture).filename().string())},
      {[&] { clip().video_adjustments = VideoAdjustments{.saturation = 1e12}; },
       StartsWith(fmt::format("The clip of {} at 0 s has a saturation of 1000000000000, ",
                              fs::path(picture).filename().string()))},
      {[&] {
         // The text starts at 100 ms, reported as 0.1 s, and the message names it by its first
         // line alone.
         ClipLayout& layout = edit.add_text("Title\nline", 100, 100)
                                  .layout.emplace(plain_layout(0.1, 0.1, 0.5, 0.5));
         layout.background_color = "#zz";
       },
       "The text \"Title\" at 0.1 s has a background colour that is not a colour: \"#zz\". "
       "Choose the colour again."},
      {[&] { clip().duration_ms = -1; }, failed("Numerical result out of range")},
      {[] {}, "null"},
  };
  const ExportConfig sound_config = config;
  const std::string old = sandbox.write("out.mp4", "the last export");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Undoes the previous case's changes, so that a width of 0 or a bad path does not leak into
    // the next one.
    config = sound_config;
    edit = {};
    edit.add_silent("video", picture, 0, 200);
    cases[i].first();
    const auto started = export_video(apps.emplace_back(), *state, edit.project, config);
    // A refused start has no closing event, so its error is taken at once; waiting for an event
    // would not end.
    EXPECT_THAT(started ? wait_for_end(apps.back()).payload : started.error(), cases[i].second)
        << i;
    // The old content must survive every case but the last, which must replace it. The comparison
    // checks both directions.
    EXPECT_EQ(contents(old) == "the last export", i + 1 < cases.size()) << i;
  }
  config = sound_config;
  EXPECT_THAT(drafts(), IsEmpty());
  // Replacing the target by a new file would have turned the device into a regular file.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// The same source is reached by its own path, by a path with a detour, by a hard link and by a
// symbolic link. Comparing path texts would miss three of these. The message names the source as
// the project gives it, whichever target was asked for.
TEST_F(ExportRun, ATargetThatIsASourceIsRefusedBeforeAnythingIsWritten) {
  const std::string video = make_media(sandbox / "video.mp4", {.video = "color=s=16x16"});
  const std::string before = contents(video);
  fs::create_hard_link(video, sandbox / "hard.mp4");
  fs::create_symlink(video, sandbox / "soft.mp4");
  edit.add_silent("video", video, 0, 500);
  edit.add_cues({{0, 500, "Cue"}}, 0, 500);
  for (const char* name : {"video.mp4", "tmp/../video.mp4", "hard.mp4", "soft.mp4"}) {
    config.output_path = sandbox / name;
    EXPECT_EQ(error_of(export_video(apps.emplace_back(), *state, edit.project, config)),
              "The export would overwrite one of its source files: " + video);
  }
  EXPECT_EQ(contents(video), before);
  EXPECT_THAT(temporary_files(), IsEmpty());
}

TEST_F(ExportRun, PathsThatLookLikeOptionsProtocolsOrPatternsAreFiles) {
  // Relative names are needed here: a full path would begin with a slash and hide the leading dash
  // or the protocol prefix.
  const ScopedWorkingDir inside(sandbox.path());
  fs::rename(still(red), "-version.png");
  make_image(sandbox / "photo.jpg", "color=0x00ff00");
  fs::rename("photo.jpg", "http:photo%d.jpg");
  edit.add_silent("video", "-version.png", 0, 100);
  edit.add_silent("video", "http:photo%d.jpg", 100, 100);
  // ffmpeg reads a leading pipe: as a protocol and %d as a number in an image sequence. The size
  // check below shows that a real file of this name was written.
  config.output_path = "pipe:1.mp4";
  ASSERT_EQ(wait_for_end(start(edit.project)).name, "export-finished");
  EXPECT_GT(fs::file_size(sandbox / "pipe:1.mp4"), 0);
}

TEST_F(ExportRun, AFailureUnderTheLockPoisonsBothCommands) {
  // The exception leaves while the slot is held, and unwinding marks the state as poisoned. From
  // then on both commands answer with the error instead of working on a state that may be half
  // changed.
  EXPECT_ANY_THROW({
    const ExportState::Slot slot(*state);
    throw std::runtime_error("interrupted");
  });
  RecordingApp app;
  const std::string poisoned = "poisoned lock: another task failed inside";
  EXPECT_EQ(error_of(export_video(app, *state, blank(), config)), poisoned);
  EXPECT_EQ(error_of(export_cancel(app, *state)), poisoned);
}

TEST_F(ExportRun, RaceOfACancelWithTheEndGivesOneClosingEventAndAFileOnlyWithoutTheCancel) {
  // So short an export reports its first progress as it ends.
  for (int round = 0; round < 15; ++round) {
    const std::string old = sandbox.write("out.mp4", "the last export");
    RecordingApp& app = start(blank(100));
    app.wait_for({"export-progress", "export-finished"});
    // The pause grows with the square of the round, from no yields to 14 * 14 * 20 = 3920, so that
    // the cancel lands at different points around the end of the export.
    for (int pause = 0; pause < round * round * 20; ++pause) std::this_thread::yield();
    must(export_cancel(app, *state));
    const bool cancelled =
        app.wait_for({"export-finished", "export-cancelled"}).name == "export-cancelled";
    // Holds in both directions: a cancelled export leaves the old content, and a finished one must
    // have replaced it.
    EXPECT_EQ(contents(old) == "the last export", cancelled) << round;
  }
  shut_down();
  for (const RecordingApp& app : apps) {
    EXPECT_THAT(closing_events(app),
                ElementsAre(testing::AnyOf("export-finished", "export-cancelled")));
  }
  EXPECT_THAT(drafts(), IsEmpty());
}

// Each round starts three exports on the same state: two are cancelled at once and the third runs
// to its end. A cancel has to free the state for the next start even if the old monitor is still
// winding down.
TEST_F(ExportRun, RaceOfANewExportWithTheCancelledOnesMonitorKeepsThemApart) {
  for (int round = 0; round < 5; ++round) {
    must(export_cancel(start(blank()), *state));
    must(export_cancel(start(blank()), *state));
    wait_for_end(start(blank(100)));
  }
  shut_down();
  for (int i = 0; const RecordingApp& app : apps) {
    // Applications come in threes in the order of the starts: counts 1 and 2 leave a remainder and
    // were cancelled, count 3 leaves none and finished. This relies on a start adding exactly one
    // application.
    EXPECT_THAT(closing_events(app), ElementsAre(++i % 3 ? "export-cancelled" : "export-finished"));
  }
  EXPECT_THAT(temporary_files(), IsEmpty());
}

TEST_F(ExportRun, RaceOfTwoStartsLetsOneRun) {
  // Both starts share one application, because adding to the list from two threads would itself be
  // a race.
  RecordingApp& app = apps.emplace_back();
  const auto begin = [&] { return error_of(export_video(app, *state, blank(), config)); };
  // The explicit launch policy forces a second thread; the default could defer the call until
  // get() and there would be no race.
  auto other = std::async(std::launch::async, begin);
  const std::vector<std::string> answers{begin(), other.get()};
  // Exactly one refusal means that the other start won. The winner's ten hour export is ended when
  // the fixture destroys the state.
  EXPECT_EQ(std::ranges::count(answers, "Export already in progress"), 1);
}

/// Monitors a shell script in ffmpeg's place, to choose what it prints and when it ends. The script
/// finds the draft's path in $1.
class ExportMonitor : public ExportRun {
 protected:
  /// Of 10 seconds, and of `total_frames` unless that is 0.
  RecordingApp& monitor(const std::string& script, std::int64_t total_frames = 0,
                        const std::vector<std::string>& sources = {}) {
    RecordingApp& app = apps.emplace_back();
    // Before the script can change them, as the export notes them before ffmpeg starts.
    std::vector<SourceVersion> versions = note_source_versions(sources);
    Draft output = must(Draft::beside(config.output_path));
    // After -c and the script, sh takes the next word as $0 and the one after it as $1, hence the
    // second "sh" before the draft's path.
    ChildProcess child =
        must(ChildProcess::spawn({"sh", {"-c", script, "sh", output.path().string()}}));
    // The monitor reads the script's standard error, so scripts send their reports to >&2. The
    // stream is taken here because the child itself is moved into the state below.
    MonitoredExport running{.output = child.take_stderr(),
                            .total_seconds = 10,
                            .total_frames = total_frames,
                            .script = sandbox / "gone.txt",
                            .target = config.output_path,
                            .sources = std::move(versions)};
    // The monitor gets the id of its own export, by which it can tell whether the state still
    // holds that export or already a later one. The application is captured by reference, which
    // the list keeps valid.
    ExportState::Monitor body([&app, &state = *state, running = std::move(running)](auto id) {
      monitor_export_progress(app, state, id, running);
    });
    // Child, draft and monitor are handed over in one step while the temporary slot is held; the
    // slot is released at the end of the statement.
    must(ExportState::Slot(*state).fill({std::move(child), std::move(output)}, std::move(body)));
    return app;
  }
};

// Without a frame total the share is the time over 10 seconds: 00:00:05.00 gives 0.5, and 12
// seconds are capped at 1.0. Carriage returns and newlines both end a line, and the last line
// counts without either. Incomplete times, N/A and bytes that are not text are passed over, and
// time_str repeats the time as it was printed.
TEST_F(ExportMonitor, EveryLineWithATimeBecomesAnEvent) {
  const std::string output =
      sandbox.write("output",
                    "frame=1 time=00:00:05.00 bitrate=1\rframe=2\n"
                    "out_time=0:00:02.5\r\n"
                    "out_time_ms=1000\n\xff\xfe\n"
                    "time=N/A\ntime=00:05\ntime=1:2:3:4\ntime=00::05\ntime=-577014:32:22.77\n"
                    "time=-00:00:00.5\n"
                    "time=00:00:12.00");
  const RecordingApp& app = monitor("cat " + output + " >&2; exit 3");
  wait_for_end(app);
  std::vector<std::string> payloads;
  for (const Event& event : app.events()) payloads.push_back(event.payload);
  EXPECT_THAT(payloads, ElementsAre(R"({"percent":0.5,"time_str":"00:00:05.00"})",
                                    R"({"percent":0.25,"time_str":"0:00:02.5"})",
                                    R"({"percent":0.05,"time_str":"-00:00:00.5"})",
                                    R"({"percent":1.0,"time_str":"00:00:12.00"})",
                                    R"("FFmpeg exited with code: 3")"));
}

// With 100 frames in total, frame 25 gives 0.25 although the time already stands at 9 of 10
// seconds. The line about no more output streams raises the share to 1.0 and sends an event with
// the last time again. Frame 97 comes after it and must not pull the share back to 0.97.
TEST_F(ExportMonitor, TheShareFollowsTheVideosFramesAndIsWholeOnceNoMoreFollow) {
  // As ffmpeg reports it: its status line, ending in a carriage return, runs on into the report.
  const std::string output =
      sandbox.write("output",
                    "frame=   25 fps=12 q=29.0 size=256kB time=00:00:09.00 speed=1x    \rframe=25\n"
                    "fps=12.5\nout_time=00:00:09.000000\nprogress=continue\n"
                    "frame=   90 fps=30 q=29.0 size=512kB time=00:00:10.00 speed=1x    \rframe=90\n"
                    "out_time=00:00:10.000000\n"
                    "No more output streams to write to, finishing.\n"
                    "frame=   97 fps=30 q=-1.0 Lsize=600kB time=00:00:10.01 speed=1x\nframe=97\n"
                    "out_time=00:00:10.010000\nprogress=end\n");
  const RecordingApp& app = monitor("cat " + output + " >&2", 100);
  wait_for_end(app);
  std::vector<std::string> payloads;
  for (const Event& event : app.events()) payloads.push_back(event.payload);
  EXPECT_THAT(payloads, ElementsAre(R"({"percent":0.25,"time_str":"00:00:09.00"})",
                                    R"({"percent":0.25,"time_str":"00:00:09.000000"})",
                                    R"({"percent":0.9,"time_str":"00:00:10.00"})",
                                    R"({"percent":0.9,"time_str":"00:00:10.000000"})",
                                    R"({"percent":1.0,"time_str":"00:00:10.000000"})",
                                    R"({"percent":1.0,"time_str":"00:00:10.01"})",
                                    R"({"percent":1.0,"time_str":"00:00:10.010000"})", "null"));
}

TEST_F(ExportMonitor, ADiskThatFillsUpAtTheEndIsAnErrorThatSaysSo) {
  // /dev/full fails writes with the no space error. The script runs the real ffmpeg, so the check
  // covers its true wording and not an imitation.
  const RecordingApp& app = monitor("ffmpeg -y -f lavfi -i sine=d=1 -f wav /dev/full");
  EXPECT_EQ(
      wait_for_end(app).payload,
      R"x("FFmpeg exited with code: 1 (Error closing file /dev/full: No space left on device)")x");
}

TEST_F(ExportMonitor, AKilledFfmpegIsAnErrorAndLeavesTheOldFile) {
  const std::string old = sandbox.write("out.mp4", "the last export");
  // The shell kills itself, so there is no exit code, and the message gives the signal in its
  // place.
  EXPECT_EQ(wait_for_end(monitor("kill -9 $$")).payload, R"("FFmpeg exited with code: signal: 9")");
  shut_down();
  EXPECT_EQ(contents(old), "the last export");
  EXPECT_THAT(drafts(), IsEmpty());
}

TEST_F(ExportMonitor, ASourceThatChangesWhileFfmpegReadsItFailsTheExportAndKeepsTheOldFile) {
  const std::string old = sandbox.write("out.mp4", "the last export");
  const std::string kept = sandbox.write("kept.mp4", "a source");
  const std::string cut = sandbox.write("cut.mp4", "a source that is cut short");
  // The script cuts one of its two sources and then exits with 0, so the failure can come only
  // from comparing the source versions. The message must name the file that changed and not the
  // first in the list.
  const RecordingApp& app = monitor("truncate -s 8 " + cut, 0, {kept, cut});
  EXPECT_EQ(wait_for_end(app).payload, R"("Source file changed during the export: )" + cut + "\"");
  EXPECT_EQ(contents(old), "the last export");
  EXPECT_THAT(drafts(), IsEmpty());
  // The same shortened file is accepted now: its version is noted afresh before this script
  // starts, and nothing changes it during the run.
  EXPECT_EQ(wait_for_end(monitor("true", 0, {kept, cut})).name, "export-finished");
}

// Covers a killed child, a child that exits with an error, a cancelled export and a refused start.
// A full export follows each of them on the same state and has to finish.
TEST_F(ExportMonitor, NoOrdinaryFailureKeepsTheNextExportFromWorking) {
  const std::vector<std::function<std::string()>> failures{
      [&] { return wait_for_end(monitor("kill -9 $$")).name; },
      [&] { return wait_for_end(monitor("ffmpeg -f lavfi -i sine=d=1 -f wav -y /dev/full")).name; },
      [&] {
        RecordingApp& app = start(blank());
        must(export_cancel(app, *state));
        return wait_for_end(app).name;
      },
      [&] {
        config.output_path = sandbox / "no/folder.mp4";
        return error_of(export_video(apps.emplace_back(), *state, blank(100), config));
      },
  };
  const ExportConfig usual = config;
  // A failure may change `config`, as the missing folder does, so it is reset before the next
  // export as well as before the failure.
  for (const auto& failure : failures) {
    config = usual;
    EXPECT_NE(failure(), "export-finished");
    config = usual;
    EXPECT_EQ(wait_for_end(start(blank(100))).name, "export-finished");
  }
}

// Several lines hold words such as error or failed, yet some merely describe a stream or follow
// from the real fault. The one that names the output must be chosen, although a general write
// error comes before it and others after it. Its draft path has to appear as the target path,
// since the user never chose the draft's name.
TEST_F(ExportMonitor, TheReasonNamesTheTargetAndSkipsWhatOnlyDescribes) {
  const std::string output =
      sandbox.write("output",
                    "Input #0, png_pipe, from 'error.png':\n"
                    "av_interleaved_write_frame(): No space left on device\n"
                    "Error writing trailer of DRAFT: No space left on device\n"
                    "  Stream #0:0: Video: failed.png\n"
                    "video:1826kB audio:0kB muxing overhead: unknown\n"
                    "[libx264 @ 0x1] kb/s:35.38\n"
                    "progress=end\n"
                    "Error initializing output stream 0:0 -- \n"
                    "Error marking filters as finished\n"
                    "Conversion failed!\n");
  // The draft's name is not known in advance, so sed puts $1 in for DRAFT. The bar serves as the
  // delimiter because the path contains slashes.
  const RecordingApp& app = monitor("sed \"s|DRAFT|$1|\" " + output + " >&2; exit 1");
  EXPECT_EQ(wait_for_end(app).payload,
            fmt::format(R"x("FFmpeg exited with code: 1 (Error writing trailer of {}: )x"
                        R"x(No space left on device)")x",
                        config.output_path));
}

// The quoted graph contains start_time=0.0, which resembles a progress report. Taken as progress,
// the line would be lost as a reason.
TEST_F(ExportMonitor, AReasonThatQuotesTheGraphIsGivenWhateverTimesTheGraphHolds) {
  const std::string output = sandbox.write(
      "output",
      "Stream specifier ':a' in filtergraph description [0:v]fps=30:start_time=0.0[v_out];"
      "[0:a]anull[a_out] matches no streams.\n");
  EXPECT_EQ(wait_for_end(monitor("cat " + output + " >&2; exit 1")).payload,
            R"x("FFmpeg exited with code: 1 (Stream specifier ':a' in filtergraph description )x"
            R"x([0:v]fps=30:start_time=0.0[v_out];[0:a]anull[a_out] matches no streams.)")x");
}

TEST_F(ExportMonitor, RaceOfALateMonitorNeverTakesTheNextExportsChild) {
  // The first child's output stays open, and its monitor busy, until the second child has begun.
  const std::string gate = sandbox / "gate";
  ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
  // The background cat blocks on opening the pipe until somebody writes to it, and meanwhile holds
  // the first script's standard error open. Cancelling the export therefore does not end the first
  // monitor's input.
  RecordingApp& first = monitor("(echo time=0:0:1; cat " + gate + ") >&2 & wait");
  first.wait_for({"export-progress"});
  must(export_cancel(first, *state));
  // Writing to the gate sends this time through the first script's output, to the late monitor,
  // which must not report it. The sleep keeps the second child in the state while the late monitor
  // reaches its end and could take the wrong child.
  RecordingApp& second = monitor("echo time=0:0:2 >" + gate + "; sleep 0.2");
  wait_for_end(second);
  shut_down();
  EXPECT_THAT(first.event_names(), ElementsAre("export-progress", "export-cancelled"));
  EXPECT_THAT(second.event_names(), ElementsAre("export-finished"));
}

// The settings go in as JSON text, as an object or as an array of five elements in the order path,
// width, height, frame rate, crf. The first three cases fail while being read, the last on the
// limits of the size.
TEST(ExportCommands, TheSettingsAreReadStrictly) {
  RecordingApp app;
  const std::string project = json::write(Edit().project);
  for (const auto& [config, error] : std::vector<std::pair<std::string, std::string>>{
           {R"({"output_path":"a","height":2,"fps":30})", "missing field `width`"},
           {R"({"output_path":"a","crf":256})", "invalid value: integer `256`"},
           {R"(["a",2,2,30])", "invalid length 4, expected struct ExportConfig with 5 elements"},
           {R"(["a",9000,2,30,23])", "Export size is too large: 9000x2"}}) {
    const auto args = fmt::format(R"({{"project":{},"config":{}}})", project, config);
    EXPECT_THAT(error_of(app.invoke("export_video", args)), HasSubstr(error));
  }
  EXPECT_EQ(must(app.invoke("export_cancel")), "null");
}

TEST(ExportCommands, DecodersShareOutTheirThreadsButOnesThatDecodeMoreThanTheExportLasts) {
  // Lists the thread count that applies to each input. ffmpeg applies an option to the file that
  // follows it, so the value goes back to "auto" after every -i, and an input without its own
  // count would show up as such.
  const auto threads_before_inputs = [](const ExportGraph& graph) {
    const Args args = export_arguments(graph, {"/o.mp4", 2, 2, 30, 0}, "/o.mp4", "/s.txt");
    std::vector<std::string> found;
    std::string threads = "auto";
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == "-threads") threads = args[i + 1];
      if (args[i] != "-i") continue;
      found.push_back(threads);
      threads = "auto";
    }
    return found;
  };
  ExportGraph graph{.total_seconds = 80};
  for (std::uint64_t i = 0; i < 5; ++i) graph.inputs.push_back({"/a.mp4", i * 3, 2});
  graph.inputs.push_back({"/a.mp4", 15, 530});  // the clips far on, between which it decodes
  graph.inputs.push_back({"/a.mp4", 15, 161});
  // Seven inputs get a share of 2 threads each. The last two decode longer than the 80 seconds of
  // the export and need more to keep up: 530 / 80 rounds up to 7, and 161 / 80 to 3.
  EXPECT_THAT(threads_before_inputs(graph), ElementsAre("2", "2", "2", "2", "2", "7", "3"));
  // A few inputs get a few threads each, not one for each core of the machine.
  graph.inputs.erase(graph.inputs.begin() + 1, graph.inputs.begin() + 5);
  EXPECT_THAT(threads_before_inputs(graph), ElementsAre("4", "7", "4"));
}

// The second path holds a quote, a letter beyond ASCII, a backslash, a newline and an escape
// character. The letter stays as it is and the others are escaped, so the command stays on one
// line in the log. A start of 7 adds -ss before its input; the input without one gets none.
TEST(ExportCommands, TheLoggedCommandLineQuotesEveryWord) {
  const ExportGraph graph{.inputs = {{"/a.mp4"}, {"/\"é\\\n\x1b.mp4", 7}}, .has_audio = true};
  EXPECT_EQ(quoted_command(
                {"ffmpeg", export_arguments(graph, {"/o.mp4", 2, 2, 30, 0}, "/o.mp4", "/s.txt")}),
            R"("ffmpeg" "-y" "-threads" "4" "-i" "/a.mp4" "-threads" "4" "-ss" "7" )"
            R"("-i" "/\"é\\\n\u{1b}.mp4" )"
            R"("-filter_complex_script" "/s.txt" "-map" "[v_out]" "-map" "[a_out]" )"
            R"("-c:v" "libx264" "-preset" "medium" "-crf" "0" "-colorspace" "bt709" )"
            R"("-color_primaries" "bt709" "-color_trc" "iec61966-2-1" "-color_range" "tv" )"
            R"("-c:a" "aac" "-ar" "48000" "/o.mp4")");
}

}  // namespace
}  // namespace kivo::test
