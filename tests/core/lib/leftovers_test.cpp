#include "lib/leftovers.h"

#include <csignal>
#include <thread>

#include <gmock/gmock.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "json/write.h"
#include "lib/library/works_index.h"
#include "lib/media/reverse.h"
#include "lib/media/reverse_leftovers.h"
#include "support/media.h"
#include "support/recording_app.h"
#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::UnorderedElementsAre;

/// Makes a file look as if nothing had changed it for some minutes.
void age(const fs::path& path) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(5));
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

TEST(Leftovers, AtStartOnlyWhatCutShortSavesAndReversalsLeftGoes) {
  const Sandbox box;
  const fs::path data = box.data_dir();
  const fs::path temp = must(user_temp_dir());
  const fs::path works = box.path() / "my works";
  must(save_works_index({{.project_id = "a", .project_path = works / "a.kivo.json"}}));

  // What a killed process leaves: drafts that nobody claims any more.
  std::vector<fs::path> left;
  for (const fs::path& folder : {data, data / "Projects", data / "covers", works, temp}) {
    left.push_back(box.write((folder / ".kivo-4242-1f3a.tmp").string(), "half"));
  }
  // An export's draft keeps the extension that tells ffmpeg the format.
  left.push_back(box.write((works / ".kivo-4242-2b.tmp.mp4").string(), "half"));
  const fs::path video = data / "reversed/clip_reversed_17.mp4";
  const fs::path draft = reversal_draft(video);
  left.push_back(box.write(draft.string(), "half"));
  box.write((temp / draft.stem() / "3.mp4").string(), "piece");

  // A reversal that is still running, in this process, and things that were never ours.
  const fs::path running = reversal_draft(data / "reversed/other_reversed_18.mp4");
  must(create_folders(running.parent_path()));
  const auto claim = must(create_claimed_file(running));
  box.write((temp / running.stem() / "1.mp4").string(), "piece");
  const std::string kept[] = {
      box.write((works / ".kivo-notes.tmp").string(), "the user's"),
      box.write((works / "kivo-4242-1f3a.tmp").string(), "the user's"),
      box.write((data / "reversed/clip_reversed_16.mp4").string(), "a finished video"),
      box.write((works / ".kivo-4243-0.tmp").string(), "being written"),
      box.write((works / ".kivo-4242-2b.tmp4").string(), "the user's"),
  };
  fs::create_symlink(kept[0], works / ".kivo-4244-1.tmp");
  // Only now, since every save sweeps its own folder.
  for (const fs::path& file : left) age(file);
  for (const std::string& file : {kept[0], kept[1], kept[2], kept[4], running.string()}) {
    age(file);
  }

  remove_leftovers();
  for (const fs::path& file : left) EXPECT_FALSE(path_exists(file)) << file;
  EXPECT_THAT(names_in(data / "Projects"), IsEmpty());
  EXPECT_THAT(names_in(temp), UnorderedElementsAre(running.stem()));
  EXPECT_THAT(names_in(data / "reversed"),
              UnorderedElementsAre(running.filename(), "clip_reversed_16.mp4"));
  EXPECT_THAT(names_in(works),
              UnorderedElementsAre(".kivo-notes.tmp", "kivo-4242-1f3a.tmp", ".kivo-4243-0.tmp",
                                   ".kivo-4244-1.tmp", ".kivo-4242-2b.tmp4"));

  if (::geteuid() != 0) return;
  const std::string others = box.write((works / ".kivo-4245-2.tmp").string(), "another user's");
  ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
  age(others);
  remove_leftovers();
  EXPECT_TRUE(path_exists(others));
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

  age(videos / left[0]);
  remove_leftovers();
  EXPECT_THAT(names_in(videos), IsEmpty());

  RecordingApp app;
  const std::string short_input = make_media(box / "short.mp4", {"testsrc=s=64x48:r=25"});
  const MediaFileResult done = must(ffmpeg_reverse_video(short_input, app));
  EXPECT_THAT(names_in(videos), ElementsAre(fs::path(done.path).filename()));
}

}  // namespace
}  // namespace kivo::test
