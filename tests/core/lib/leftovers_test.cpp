#include "lib/leftovers.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <functional>
#include <thread>

#include <gmock/gmock.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "json/write.h"
#include "lib/library/works_index.h"
#include "lib/media/reverse.h"
#include "lib/media/reverse_leftovers.h"
#include "lib/project/commands.h"
#include "platform/draft_folders.h"
#include "support/media.h"
#include "support/recording_app.h"
#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;
using testing::UnorderedElementsAre;

/// Makes a file look as if nothing had changed it for `minutes`.
void age(const fs::path& path, int minutes = 5) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(minutes));
}

/// Writes a file as it stands, where writing through `replace_file` would sweep its folder.
std::string plant(const fs::path& file, std::string_view bytes = "half") {
  must(create_folders(file.parent_path()));
  std::ofstream(file) << bytes;
  return file;
}

/// Runs `work` in a child process that is killed, or ends, without tidying anything up.
void in_a_run_that_dies(const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    work();
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
}

/// Notes the folders of drafts in the sandbox's data folder until the end of the scope.
struct ScopedDraftRecord {
  ScopedDraftRecord() { keep_draft_folders_in_data_folder(); }
  ScopedDraftRecord(const ScopedDraftRecord&) = delete;
  ~ScopedDraftRecord() { keep_draft_folders_in({}); }
};

TEST(Leftovers, AtStartWhatKilledRunsLeftGoesWhereverItLiesAndNothingElse) {
  const Sandbox box;
  const ScopedDraftRecord record;
  const fs::path data = box.data_dir();
  const fs::path temp = must(user_temp_dir());
  const fs::path works = box.path() / "my works";
  const fs::path elsewhere = box.path() / "elsewhere";
  must(save_works_index({{.project_id = "a", .project_path = works / "a.kivo.json"}}));

  // A Save As into a folder that no work lists, killed in mid-write, and what other runs that
  // died left: a reversal's unfinished video, a run folder with a thumbnail in it.
  const fs::path video = data / "reversed/clip_reversed_17.mp4";
  in_a_run_that_dies([&] {
    must(create_folders(video.parent_path()));
    std::ignore = create_claimed_file(reversal_draft(video));
    plant(must(run_temp_dir()) / "clip_17.png");
    const rlimit room{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &room);
    std::ignore = project_save_as((elsewhere / "a.kivo.json").string(), std::string(8 << 20, ' '));
  });
  ASSERT_EQ(names_in(elsewhere).size(), 1U) << "the killed save left no draft";
  std::vector<fs::path> left = {elsewhere / names_in(elsewhere)[0], reversal_draft(video)};
  // Drafts that nobody claims, however young, and what earlier versions left among the
  // temporary files a day or more ago.
  for (const fs::path& folder : {data, data / "Projects", data / "covers", works, temp}) {
    left.push_back(plant(folder / ".kivo-4242-1f3a.tmp"));
  }
  // An export's draft keeps the extension that tells ffmpeg the format.
  left.push_back(plant(works / ".kivo-4242-2b.tmp.mp4"));
  plant(temp / reversal_draft(video).stem() / "3.mp4");
  for (const char* earlier : {"clip_16.png", "clip_filmstrip_16/frame_00.jpg",
                              "filter_script_16.txt", "temp_subtitles_16.srt"}) {
    left.push_back(plant(temp / earlier));
    age(left.back(), 2 * 24 * 60);
  }
  age(temp / "clip_filmstrip_16", 2 * 24 * 60);

  // What runs that go on hold, and what was never ours.
  const fs::path running = reversal_draft(data / "reversed/other_reversed_18.mp4");
  const auto claim = must(create_claimed_file(running));
  plant(temp / running.stem() / "1.mp4");
  const fs::path our_run = must(run_temp_dir());
  plant(our_run / "clip_18.png");
  const fs::path saving = box.path() / "saving";
  must(create_folders(saving));
  const auto saving_claim = must(create_claimed_file(saving / ".kivo-4246-3.tmp"));
  const std::string kept[] = {
      plant(works / ".kivo-notes.tmp", "the user's"),
      plant(works / "kivo-4242-1f3a.tmp", "the user's"),
      plant(data / "reversed/clip_reversed_16.mp4", "a finished video"),
      plant(temp / "clip_18.png", "an earlier version's, of today"),
      plant(temp / "clip_16.jpg", "the user's"),
      plant(works / ".kivo-4242-2b.tmp4", "the user's"),
  };
  fs::create_symlink(kept[0], works / ".kivo-4244-1.tmp");
  for (const std::string& file : {kept[0], kept[1], kept[2], running.string()}) age(file);

  remove_leftovers();
  for (const fs::path& file : left) EXPECT_FALSE(path_exists(file)) << file;
  EXPECT_THAT(names_in(data / "Projects"), IsEmpty());
  EXPECT_THAT(names_in(temp), UnorderedElementsAre(running.stem(), our_run.filename(),
                                                   our_run.filename().string() + ".claim",
                                                   "clip_18.png", "clip_16.jpg"));
  EXPECT_THAT(names_in(our_run), ElementsAre("clip_18.png"));
  EXPECT_THAT(names_in(data / "reversed"),
              UnorderedElementsAre(running.filename(), "clip_reversed_16.mp4"));
  EXPECT_THAT(names_in(works), UnorderedElementsAre(".kivo-notes.tmp", "kivo-4242-1f3a.tmp",
                                                    ".kivo-4244-1.tmp", ".kivo-4242-2b.tmp4"));
  EXPECT_THAT(names_in(saving), ElementsAre(".kivo-4246-3.tmp"));
  // The folder left clean is no longer swept; the one with a draft in the making still is.
  const std::vector<fs::path> noted = noted_draft_folders();
  EXPECT_THAT(noted, Contains(saving));
  EXPECT_THAT(noted, Not(Contains(elsewhere)));

  if (::geteuid() != 0) return;
  const std::string others = plant(works / ".kivo-4245-2.tmp", "another user's");
  ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
  remove_leftovers();
  EXPECT_TRUE(path_exists(others));
}

TEST(Leftovers, RaceOfASweepWithADraftBeingMadeNeverCostsTheDraft) {
  const TempDir dir;
  std::atomic<bool> saving = true;
  std::thread sweeper([&] {
    while (saving) remove_abandoned_drafts(dir.path());
  });
  int lost = 0;
  for (int draft = 0; draft < 3000; ++draft) {
    const fs::path path = dir.path() / fmt::format(".kivo-1-{:x}.tmp", draft);
    const auto claim = must(create_claimed_file(path));
    remove_abandoned_drafts(dir.path());
    lost += path_exists(path) ? 0 : 1;
    std::ignore = remove_file(path);
  }
  saving = false;
  sweeper.join();
  EXPECT_EQ(lost, 0);
}

/// Starts a reversal and kills it once its unfinished video is there, which is from before ffmpeg
/// starts until the video is whole; then waits until ffmpeg is gone too. False if it never began.
bool kill_reversal_half_way(const std::string& input, const fs::path& videos) {
  const pid_t reaper = ::fork();
  if (reaper == 0) {
    // So that ffmpeg, once its parent is killed, is this process's to wait for.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t reverser = ::fork();
    if (reverser == 0) {
      RecordingApp app;
      std::ignore = ffmpeg_reverse_video(input, app);
      ::_exit(0);
    }
    const auto given_up = std::chrono::steady_clock::now() + 60s;
    bool began = false;
    while (!began && std::chrono::steady_clock::now() < given_up) {
      std::this_thread::sleep_for(1ms);
      began = path_exists(videos) && !fs::is_empty(videos);
    }
    ::kill(reverser, SIGKILL);
    while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
    ::_exit(began ? 0 : 1);
  }
  int status = 0;
  return reaper > 0 && ::waitpid(reaper, &status, 0) == reaper && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

TEST(Leftovers, AReversalKilledHalfWayLeavesOnlyWhatTheNextStartRemoves) {
  const Sandbox box;
  const fs::path videos = box.data_dir() / "reversed";
  ASSERT_TRUE(kill_reversal_half_way(
      make_media(box / "long.mp4", {"testsrc=s=64x48:r=25", "", 120}), videos));
  const std::vector<std::string> left = names_in(videos);
  ASSERT_EQ(left.size(), 1U);
  EXPECT_THAT(left[0], MatchesRegex(R"(\.long_reversed_[0-9]+\.partial\.mp4)"));

  // Within the minute: nothing holds it any more.
  remove_leftovers();
  EXPECT_THAT(names_in(videos), IsEmpty());

  RecordingApp app;
  const std::string short_input = make_media(box / "short.mp4", {"testsrc=s=64x48:r=25"});
  const MediaFileResult done = must(ffmpeg_reverse_video(short_input, app));
  // Beside it, the note of which source it reverses.
  EXPECT_THAT(names_in(videos),
              UnorderedElementsAre(fs::path(done.path).filename(),
                                   MatchesRegex(R"(\.[0-9a-f]{16}-[0-9a-f]{16}\.reversal)")));
}

}  // namespace
}  // namespace kivo::test
