/*
 * Interrupts saves in child processes and checks from the parent what is left on disk. Each `Save`
 * pairs an old file with a command that rewrites it, and the fixture plants that file in a
 * sandbox. The parameterised tests then run the command into a file size limit, kill it at that
 * limit, or kill it at moments spread over a save. A last test puts a font import under the same
 * limit. Limits and signal handlers are set only in the child, so the parent can still save
 * normally.
 */
#include <csignal>
#include <functional>
#include <set>
#include <thread>

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "json/write.h"
#include "lib/library/imported_fonts.h"
#include "lib/library/local_library.h"
#include "lib/library/works.h"
#include "lib/project/commands.h"
#include "platform/fonts.h"
#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

using testing::ExitedWithCode;
using testing::KilledBySignal;

constexpr rlim_t room_bytes = 4096;

/// A file of the data folder, larger than the room above, and a command that changes it.
struct Save {
  const char* name;
  const char* file;
  std::string before;
  // The tests use this as a regular expression, matched from the start of the child's stderr.
  const char* error;
  // Gives the command's error, or "(succeeded)" if there was none.
  std::function<std::string(const fs::path& file)> run;
};

// The test names take their suffix from this output, so `name` may hold only letters, digits and
// underscores.
void PrintTo(const Save& save, std::ostream* out) {
  *out << save.name;
}

std::vector<Save> saves() {
  // Far above the 4096 bytes of room. In the lists the command removes the small entry "a" and the
  // bulky one stays, so the rewritten file is too large as well.
  const std::string bulk(100'000, 'A');
  return {
      {"Project", "a.kivo.json", "old" + bulk, "File too large",
       [=](const fs::path& file) { return error_of(project_save_as(file.string(), bulk)); }},
      {"Works", "works-index.json",
       json::write(std::vector<WorkItem>{{.project_id = "a"}, {.name = bulk}}),
       "Failed to save works index: File too large",
       [](const fs::path&) { return error_of(works_remove("a")); }},
      {"Library", "local-library.json",
       json::write(std::vector<LocalLibraryItem>{{.id = "a"}, {.id = bulk}}),
       "Failed to save local library: File too large",
       [](const fs::path&) { return error_of(local_library_remove({"a"})); }},
      {"Fonts", "imported-fonts.json",
       json::write(std::vector<ImportedFontInfo>{{.id = "a"}, {.id = bulk}}),
       "Failed to save imported fonts: File too large",
       [](const fs::path&) { return error_of(delete_imported_font("a")); }},
      {"Cover", "covers/a.png", bulk, "Failed to save cover: File too large",
       [=](const fs::path&) { return error_of(works_save_cover("a", "," + bulk)); }},
  };
}

/// From here on the kernel writes only the start of any file, and then calls `when_full`.
void limit_room(void (*when_full)(int)) {
  // By default this signal ends the process. When it is ignored, the write fails with "File too
  // large" instead, which is how a test gets an error to report.
  std::signal(SIGXFSZ, when_full);
  const rlimit limit{room_bytes, room_bytes};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

[[noreturn]] void report_and_exit(const std::string& answer) {
  // stderr is unbuffered, so nothing is lost although `_exit` flushes no streams.
  std::fputs(answer.c_str(), stderr);
  ::_exit(0);
}

class InterruptedSave : public testing::TestWithParam<Save> {
 protected:
  // Members are initialised in the order of declaration, and `file` needs both `save` and `box`.
  const Save& save = GetParam();
  Sandbox box;
  fs::path file = box.write((box.data_dir() / save.file).string(), save.before);
};

TEST_P(InterruptedSave, ADiskThatFillsUpIsReportedAndLeavesJustTheOldFile) {
  EXPECT_EXIT(
      {
        limit_room(SIG_IGN);
        report_and_exit(save.run(file));
      },
      ExitedWithCode(0), std::string("^") + save.error);
  // A plain comparison, so that a failure does not print two texts of 100,000 bytes.
  EXPECT_TRUE(contents(file) == save.before);
  // One entry means that the failed save also removed its own draft.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1);
}

TEST_P(InterruptedSave, AKillInMidWriteLeavesTheOldFileAndTheNextSaveClearsTheRest) {
  EXPECT_EXIT(
      {
        limit_room([](int) { std::raise(SIGKILL); });
        save.run(file);
      },
      KilledBySignal(SIGKILL), "");
  EXPECT_TRUE(contents(file) == save.before);
  const auto names = [&] {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
      found.push_back(entry.path().filename());
    }
    return found;
  };
  // The old file and the draft. Without a draft here, the check after the next save would prove
  // nothing about clearing up.
  ASSERT_EQ(names().size(), 2U) << "no draft was left";
  // Nothing holds the killed save's draft any more, however young it is.
  EXPECT_EQ(save.run(file), "(succeeded)");
  EXPECT_THAT(names(), testing::ElementsAre(file.filename()));
  EXPECT_FALSE(contents(file) == save.before);
}

// An undisturbed save comes first, to learn how long one takes and what the new file looks like. A
// missing or half-written file matches neither version.
TEST_P(InterruptedSave, AKillAtAnyMomentLeavesTheOldOrTheNewFile) {
  const auto start = std::chrono::steady_clock::now();
  save.run(file);
  const auto save_time = std::chrono::steady_clock::now() - start;
  const std::set versions{save.before, contents(file)};

  // The delays run from 0 to 1.9 times the length of a save: moment 19 waits 2 * 19 / 20 of it.
  constexpr int moments = 20;
  for (int moment = 0; moment < moments; ++moment) {
    // Each round starts from the old file again, since the round before may have left the new one.
    box.write(file.string(), save.before);
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
      // Saves until it is killed, so the child never returns into the test runner.
      for (;;) save.run(file);
    }
    // Only spreads the kills over a save: the outcome must hold whenever they land.
    std::this_thread::sleep_for(save_time * 2 * moment / moments);
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    ASSERT_TRUE(versions.contains(contents(file))) << "after kill " << moment;
  }
}

INSTANTIATE_TEST_SUITE_P(Of, InterruptedSave, testing::ValuesIn(saves()),
                         testing::PrintToStringParamName());

TEST(InterruptedFontImport, LeavesNeitherAnEntryNorHalfACopy) {
  const Sandbox box;
  const std::string font = must(read_file(must(installed_subtitle_font()).file));
  // A font that fitted into the room would be copied without an error, and the test would show
  // nothing.
  ASSERT_GT(font.size(), 2 * room_bytes);
  const std::string source = box.write("font.ttf", font);
  EXPECT_EXIT(
      {
        limit_room(SIG_IGN);
        report_and_exit(error_of(import_font_file(source)));
      },
      ExitedWithCode(0), "^Failed to copy font file: File too large");
  // The folder itself may stay, but the partial copy must be gone.
  EXPECT_TRUE(fs::is_empty(box.data_dir() / "fonts"));
  EXPECT_TRUE(must(list_imported_fonts()).empty());
}

}  // namespace
}  // namespace kivo::test
