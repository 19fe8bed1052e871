/*
 * Tests the index of works, a JSON list in the data folder, together with the project and cover
 * files that it points to. Entries come from project JSON through works_upsert_from_project or are
 * planted with save_works_index. load_works_index then shows the stored order and flags, while
 * works_load also looks at the disk and may rewrite the list.
 */
#include "lib/library/works.h"

#include <gmock/gmock.h>

#include "json/write.h"
#include "lib/project/commands.h"
#include "support/results.h"
#include "support/sandbox.h"
#include "utils/clock.h"
#include "utils/folders.h"

namespace kivo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// The clip that ends last sets the work's duration: 9000 + 500 = 9500 ms on the first track
// against 4000 ms on the second. The quotes in the name test the escaping.
std::string project_json(const std::string& id, std::uint64_t updated_at_ms) {
  KivoProject project{
      .project_id = id, .name = "旅行 \"1\"", .created_at_ms = 5, .updated_at_ms = updated_at_ms};
  project.timeline.tracks = {{.clips = {{.start_ms = 9000, .duration_ms = 500}}},
                             {.clips = {{.start_ms = 0, .duration_ms = 4000}}}};
  return json::write(project);
}

// Reads through load_works_index because works_load sorts its answer, which would hide the order
// on disk.
std::vector<std::string> stored_ids() {
  std::vector<std::string> ids;
  for (const WorkItem& work : must(load_works_index())) ids.push_back(work.project_id);
  return ids;
}

TEST(Works, AnEntryIsBuiltFromTheProjectAndStoredReadably) {
  const Sandbox box;
  const std::uint64_t before_ms = now_ms();
  // No file has this path, so the new entry is stored as missing.
  const WorkItem work = must(works_upsert_from_project(project_json("p", 7), R"(C:\a.json)", {}));
  EXPECT_GE(work.last_opened_at_ms, before_ms);
  EXPECT_EQ(contents(box.data_dir() / "works-index.json"), R"([
  {
    "project_id": "p",
    "name": "旅行 \"1\"",
    "project_path": "C:\\a.json",
    "cover_path": "",
    "duration_ms": 9500,
    "canvas_ratio": null,
    "created_at_ms": 5,
    "updated_at_ms": 7,
    "last_opened_at_ms": )" + std::to_string(work.last_opened_at_ms) +
                                                               R"(,
    "missing": true
  }
])");
  // One character after a complete JSON value is enough for the project to be refused.
  EXPECT_THAT(error_of(works_upsert_from_project(project_json("p", 7) + "x", "", {})),
              StartsWith("Failed to parse project json: trailing characters"));
}

TEST(Works, SavingAgainReplacesTheEntryKeepsItsCoverAndPutsTheNewestFirst) {
  const Sandbox box;
  must(works_upsert_from_project(project_json("a", 1), "/old", "/cover.png"));
  must(works_upsert_from_project(project_json("b", 2), "/b", {}));
  must(works_upsert_from_project(project_json("c", 2), "/c", {}));
  // The order is by falling update time; b and c share the time 2 and stay in the order in which
  // they were added.
  EXPECT_THAT(stored_ids(), ElementsAre("b", "c", "a"));

  // An absent cover keeps the stored one, while an empty string, as in the last call of this test,
  // clears it.
  const WorkItem again = must(works_upsert_from_project(project_json("a", 3), "/new", {}));
  EXPECT_EQ(again.cover_path, "/cover.png");
  EXPECT_THAT(stored_ids(), ElementsAre("a", "b", "c"));
  EXPECT_EQ(must(load_works_index())[0].project_path, "/new");
  EXPECT_EQ(must(works_upsert_from_project(project_json("a", 3), "/new", "")).cover_path, "");
}

TEST(Works, LoadingRewritesTheListOnlyWhenAFileHasGoneOrComeBack) {
  const Sandbox box;
  const std::string file = box.write("a.kivo.json", "{}");
  // Both entries are stored as present and the file exists, so no flag changes: the answer comes
  // sorted, but the list on disk keeps its order.
  must(save_works_index({{.project_id = "old", .project_path = file, .updated_at_ms = 1},
                         {.project_id = "new", .project_path = file, .updated_at_ms = 2}}));
  EXPECT_EQ(must(works_load())[0].project_id, "new");
  EXPECT_THAT(stored_ids(), ElementsAre("old", "new"));

  fs::remove(file);
  EXPECT_TRUE(must(works_load())[0].missing);
  EXPECT_TRUE(must(load_works_index())[0].missing);
  // The changed flag caused a rewrite, and the sorted order was stored along with it.
  EXPECT_THAT(stored_ids(), ElementsAre("new", "old"));

  box.write("a.kivo.json", "{}");
  EXPECT_FALSE(must(works_load())[0].missing);
  EXPECT_FALSE(must(load_works_index())[0].missing);
}

TEST(Works, DeletingTakesTheFilesAndRemovingLeavesThem) {
  const Sandbox box;
  // Two entries share the id "a". Deleting that id removes both from the list but takes only the
  // first one's files, so "twin" stays on disk.
  must(save_works_index({
      {.project_id = "a", .project_path = box.write("a", ""), .cover_path = box.write("a.png", "")},
      {.project_id = "b", .project_path = box.write("b", ""), .cover_path = box.write("b.png", "")},
      {.project_id = "a", .project_path = box.write("twin", "")},
      {.project_id = "gone", .project_path = box / "gone"},
  }));
  must(works_delete_project("a"));
  must(works_remove("b"));
  EXPECT_THAT(stored_ids(), ElementsAre("gone"));
  for (const char* name : {"a", "a.png"}) EXPECT_FALSE(path_exists(box / name)) << name;
  for (const char* name : {"b", "b.png", "twin"}) EXPECT_TRUE(path_exists(box / name)) << name;

  // A project file that is already gone does not stop the deletion. The entry is dropped, which is
  // why the second call no longer finds it.
  must(works_delete_project("gone"));
  EXPECT_EQ(contents(must(works_index_path())), "[]");
  EXPECT_EQ(error_of(works_delete_project("gone")), "Project not found in works index");
}

TEST(Works, AWorkWhoseFileCannotBeDeletedStaysListed) {
  const Sandbox box;
  const std::string cover = box.write("a.png", "");
  // A folder with content stands where a file is expected, so deleting it fails. For "a" this
  // happens at the project file, before the cover is touched; "b" has no project path and fails at
  // its cover.
  must(save_works_index({{.project_id = "a", .project_path = box.path(), .cover_path = cover},
                         {.project_id = "b", .cover_path = box.path()}}));
  EXPECT_THAT(error_of(works_delete_project("a")), StartsWith("Failed to delete project file: "));
  EXPECT_THAT(error_of(works_delete_project("b")), StartsWith("Failed to delete cover file: "));
  EXPECT_TRUE(path_exists(cover));
  EXPECT_THAT(stored_ids(), ElementsAre("a", "b"));
}

TEST(Works, ACoverIsDecodedIntoTheCoversFolderWhateverTheId) {
  const Sandbox box;
  const std::string path = must(works_save_cover("../a:b", "data:image/png;base64,iVBORwD/+w=="));
  // The id's "../" and colon do not reach the file name, so the cover cannot land outside the
  // covers folder.
  EXPECT_EQ(path, box.data_dir() / "covers/_a_b.png");
  // The explicit length of 7 is needed because the bytes contain a zero, which would otherwise end
  // the string.
  EXPECT_EQ(contents(path), std::string("\x89PNG\0\xff\xfb", 7));

  EXPECT_EQ(error_of(works_save_cover("../a:b", "QUJD")), "Invalid cover data URL");
  // Offsets count from the character after the comma, and symbols are given as byte values: 10 is
  // the line feed, 61 is "=". In "QR==" the R carries bits beyond the one decoded byte, so it is
  // refused although its length is right.
  for (const auto& [url, reason] : {std::pair{",QU\nJD", "Invalid symbol 10, offset 2."},
                                    {",QQ==QUJD", "Invalid symbol 61, offset 2."},
                                    {",QUJDQ", "Invalid input length: 5"},
                                    {",QR==", "Invalid last symbol 82, offset 1."},
                                    {",QQ", "Invalid padding"},
                                    {",QUJD====", "Invalid padding"}}) {
    EXPECT_EQ(error_of(works_save_cover("../a:b", url)),
              fmt::format("Failed to decode cover: {}", reason));
  }
  // The failed attempts left the earlier cover whole. An empty payload, in contrast, is valid and
  // stores an empty file.
  EXPECT_EQ(contents(path).size(), 7);
  EXPECT_THAT(contents(must(works_save_cover("../a:b", "data:,"))), IsEmpty());
}

TEST(Works, ACoverFarLargerThanAnyPreviewIsRefusedBeforeItIsDecoded) {
  const Sandbox box;
  // The Base64 of the largest preview frame: 3840 by 2160 pixels, four bytes each.
  const std::string largest = "data:image/png;base64," + std::string(3840 * 2160 * 4 / 3 * 4, 'A');
  // The frame's 33177600 bytes divide evenly by three, giving 44236800 Base64 characters without
  // padding, which is below the limit of 67108864.
  EXPECT_EQ(contents(must(works_save_cover("a", largest))).size(), 3840 * 2160 * 4);

  // 100 times 1048576 characters and the comma make the 104857601 in the message, so the limit
  // applies to the whole URL and not just to its payload.
  const std::string huge = "," + std::string(std::size_t{100} << 20U, 'A');
  EXPECT_EQ(error_of(works_save_cover("b", huge)),
            "Cover is too large: 104857601 bytes, at most 67108864");
  EXPECT_FALSE(path_exists(box.data_dir() / "covers/b.png"));
}

}  // namespace
}  // namespace kivo::test
