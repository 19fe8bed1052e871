/*
 * Covers a project's life as a file: its default contents, its length, saving and opening, and the
 * names and paths suggested for it. Saving and opening treat the file as text and do not require
 * JSON. Both apply the same limit of 50 MB, so what has been saved can be opened again. Failures
 * are compared by their full text where it is fixed.
 */
#include <gmock/gmock.h>

#include "json/read.h"
#include "lib/library/works.h"
#include "lib/project/commands.h"
#include "support/recording_app.h"
#include "support/results.h"
#include "support/sandbox.h"
#include "utils/text.h"

namespace kivo::test {
namespace {

TEST(Project, TheDefaultHasSixEmptyTracksAndOneTime) {
  const std::string answer = must(RecordingApp().invoke("project_new_default"));
  // Parsed to learn the creation time, which is then replaced by T throughout the answer. The id
  // and both times must share that one value, otherwise digits would remain and the comparison
  // fail.
  const KivoProject project = must(json::read<KivoProject>(answer));
  EXPECT_THAT(
      replace_all(answer, std::to_string(project.created_at_ms), "T"),
      testing::StartsWith(
          R"({"version":1,"project_id":"proj-T","name":"Untitled Project",)"
          R"("canvas_ratio":"16:9","fps":30.0,"created_at_ms":T,"updated_at_ms":T,)"
          R"("assets":[],"timeline":{"tracks":[{"id":"track-video","kind":"video",)"
          R"("name":"Main Video","locked":false,"muted":false,"hidden":false,"clips":[]},)"));
  std::string kinds;
  for (const KivoTrack& track : project.timeline.tracks) kinds += track.kind + " ";
  EXPECT_EQ(kinds, "video pip text music voice subtitle ");
}

TEST(Project, ItsLengthIsTheLatestClipEnd) {
  KivoProject project = project_new_default();
  EXPECT_EQ(project_duration_ms(project), 0);
  project.timeline.tracks[0].clips = {{.start_ms = 5000, .duration_ms = 3000}};
  project.timeline.tracks[3].clips = {{.start_ms = 6000, .duration_ms = 1000}};
  // 5000 + 3000 is later than 6000 + 1000, so neither the clip that starts last nor the sum of the
  // lengths decides.
  EXPECT_EQ(project_duration_ms(project), 8000);
  project.timeline.tracks[4].clips = {{.start_ms = UINT64_MAX, .duration_ms = 2}};
  // The end stops at the largest value; plain addition would wrap round to 1.
  EXPECT_EQ(project_duration_ms(project), UINT64_MAX);
}

TEST(Project, AFileHoldsExactlyTheTextItWasGiven) {
  const TempDir dir;
  const ScopedWorkingDir working(dir.path());
  // The first path needs folders that do not exist yet; the second has no folder part at all and
  // lies in the working folder.
  for (const std::string& path : {dir / "new/folders/a.kivo.json", std::string("bare.kivo.json")}) {
    // A byte order mark, a Windows line end and text that is no JSON must all come back untouched.
    must(project_save_as(path, "\uFEFFnot JSON\r\n"));
    EXPECT_EQ(must(project_open(path)), "\uFEFFnot JSON\r\n");
  }
}

TEST(Project, FileFailuresCarryTheSystemsText) {
  const TempDir dir;
  // The byte FF does not occur in valid UTF-8.
  const std::string binary = dir.write("binary", "\xFF");
  EXPECT_EQ(error_of(project_open(binary)), "stream did not contain valid UTF-8");
  EXPECT_EQ(error_of(project_open(dir / "missing")), "No such file or directory (os error 2)");
  EXPECT_EQ(error_of(project_save_as(dir.path().string(), "")), "Is a directory (os error 21)");
  EXPECT_EQ(error_of(project_save_as(binary + "/below", "")), "Not a directory (os error 20)");
}

TEST(Project, OneTooLargeToOpenAgainIsNotSavedAndTheOldFileStays) {
  const Sandbox box;
  const std::string path = box.write("work.kivo.json", "{}");
  // One byte above the limit. The size is rounded for the message, which is why it also reads 50.0
  // MB.
  EXPECT_EQ(error_of(project_save_as(path, std::string(50'000'001, ' '))),
            "The project is too large to save: 50.0 MB, where a project may have at most 50 MB");
  EXPECT_EQ(contents(path), "{}");
  must(project_save_as(path, std::string(50'000'000, ' ')));
  EXPECT_EQ(must(project_open(path)).size(), 50'000'000U);
}

TEST(Project, OneTooLargeToOpenIsRefusedBeforeItIsRead) {
  const Sandbox box;
  const std::string path = box / "big.kivo.json";
  // Growing the file this way fills it with zero bytes, without holding 50 MB in memory here.
  fs::resize_file(box.write("big.kivo.json", "{}"), 50'000'001);
  const std::string refusal =
      "The project is too large to open: 50.0 MB, where a project may have at most 50 MB";
  EXPECT_EQ(error_of(project_open(path)), refusal);
  // Text passed in directly meets the same limit and the same words as a file.
  EXPECT_EQ(error_of(works_upsert_from_project(std::string(50'000'001, ' '), path, {})), refusal);
  fs::resize_file(path, 50'000'000);
  // Exactly 50 MB is still allowed, and zero bytes are valid UTF-8.
  EXPECT_EQ(must(project_open(path)).size(), 50'000'000U);
}

TEST(Project, NamesBecomeSafeFileNames) {
  // Outer spaces go first, then outer dots, and what that uncovers is not trimmed again: "a . "
  // becomes "a ." and then "a ", with its space. A name of which nothing is left gets the default.
  // The Japanese spaces and the Chinese text show that trimming goes by characters, not bytes.
  const std::pair<std::string, std::string> cases[] = {
      {"  My:Video?.  ", "My_Video_"},
      {"...", "Untitled Project"},
      {"a . ", "a "},
      {"\u0085\u3000旅行\u00A0", "旅行"},
      {"../a\\\"*<>|\t\x7F\u009F", "_a_________"},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(sanitize_file_name(name), safe);
}

TEST(Project, SuggestedPathsLieInTheManagedOrTheWorkingFolder) {
  const Sandbox sandbox;
  const fs::path projects = sandbox.data_dir() / "Projects";
  EXPECT_EQ(must(project_suggest_managed_path("Trip/2024", "proj-123")),
            projects / "Trip_2024-proj-123.kivo.json");

  // This works only on an empty folder, so it also shows that suggesting a path creates the folder
  // but no project file.
  fs::remove(projects);
  must(replace_file(projects, "in the way"));
  EXPECT_THAT(error_of(project_suggest_managed_path("a", "b")),
              testing::StartsWith("Failed to create Projects dir: "));

  const ScopedWorkingDir working(sandbox.path());
  // A blank name falls back to the default, and digits are added behind it.
  EXPECT_THAT(must(project_suggest_default_path(" ")),
              testing::MatchesRegex(sandbox / "Untitled Project-[0-9]+\\.kivo\\.json"));
}

}  // namespace
}  // namespace kivo::test
