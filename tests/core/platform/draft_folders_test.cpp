/*
 * Checks the record of folders in which drafts were made: what is noted, in which order, and what
 * is dropped. The record's location is state shared by the whole process, so the fixture sets it
 * before each test and clears it afterwards. Folders get in by a direct note or through
 * create_claimed_file.
 */
#include "platform/draft_folders.h"

#include <fstream>

#include <gmock/gmock.h>

#include "platform/files.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class DraftFolders : public testing::Test {
 protected:
  // The members are built before this body runs, dir before record, which is derived from it. The
  // destructor's body in turn runs before dir is destroyed.
  DraftFolders() { keep_draft_folders_in(record); }
  ~DraftFolders() override { keep_draft_folders_in({}); }

  const TempDir dir;
  const fs::path record = dir.path() / "data/draft-folders";
};

TEST_F(DraftFolders, EachFolderIsNotedOnceAndTheRecordsOwnNever) {
  fs::create_directories(record.parent_path());
  // b/../a is the same folder as a, and data is where the record itself lies, so two entries
  // remain out of five.
  for (const char* folder : {"a", "b", "a", "b/../a", "data"})
    note_draft_folder(dir.path() / folder);
  EXPECT_THAT(noted_draft_folders(), ElementsAre(dir.path() / "a", dir.path() / "b"));

  // Relative to the working folder, as a draft's own path may be.
  fs::create_directories(dir.path() / "a");
  const ScopedWorkingDir inside(dir.path() / "a");
  note_draft_folder("../c");
  EXPECT_EQ(noted_draft_folders().back(), dir.path() / "c");
}

TEST_F(DraftFolders, TheOldestGiveWayAndAMangledRecordLosesOnlyWhatIsMangled) {
  fs::create_directories(record.parent_path());
  std::vector<fs::path> noted;
  for (int folder = 0; folder < 70; ++folder) {
    noted.push_back(dir.path() / std::to_string(folder));
    note_draft_folder(noted.back());
  }
  // Of 70 folders the last 64 are kept, numbers 6 to 69, oldest first.
  EXPECT_THAT(noted_draft_folders(), ElementsAreArray(noted.end() - 64, noted.end()));

  // The length is given because the text contains zero bytes. The relative path, the empty entry
  // and the second /a are dropped; the last entry counts although no zero byte ends it.
  std::ofstream(record, std::ios::binary) << std::string("relative\0/a\0\0/a\0/b/c", 20);
  EXPECT_THAT(noted_draft_folders(), ElementsAre("/a", "/b/c"));
}

TEST_F(DraftFolders, AClaimedFileNotesItsFolderAndForgettingKeepsWhatIsStillNeeded) {
  fs::create_directories(record.parent_path());
  for (const char* folder : {"a", "b", "c"}) {
    fs::create_directories(dir.path() / folder);
    std::ignore = create_claimed_file(dir.path() / folder / "draft");
  }
  // The function answers true for a folder to be kept.
  forget_draft_folders([&](const fs::path& folder) { return folder != dir.path() / "b"; });
  EXPECT_THAT(noted_draft_folders(), ElementsAre(dir.path() / "a", dir.path() / "c"));

  // With an empty path nothing is recorded, so the file created in b does not bring b back.
  keep_draft_folders_in({});
  std::ignore = create_claimed_file(dir.path() / "b/another");
  keep_draft_folders_in(record);
  EXPECT_THAT(noted_draft_folders(), ElementsAre(dir.path() / "a", dir.path() / "c"));
}

}  // namespace
}  // namespace kivo::test
