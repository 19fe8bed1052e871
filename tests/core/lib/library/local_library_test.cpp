/*
 * Runs the local library's add, load and remove calls against a sandbox whose data folder holds
 * local-library.json. Entries get in either through local_library_add or as hand-written JSON, and
 * the checks compare the returned list with the text left on disk. Ids are built from the clock in
 * milliseconds, so the expected values are derived from the time that an answer reports.
 */
#include "lib/library/local_library.h"

#include <set>

#include <gmock/gmock.h>

#include "json/write.h"
#include "support/media.h"
#include "support/results.h"
#include "support/sandbox.h"
#include "utils/clock.h"
#include "utils/parse_number.h"

namespace kivo::test {
namespace {

TEST(LocalLibrary, AddsEachNewPathOnceWithTheKindThatTheProbeFinds) {
  const Sandbox box;
  const std::string known = make_image(box / "known.png");
  EXPECT_EQ(must(local_library_add({known})).at(0).kind, "image");

  const std::string video = make_media(box / "a.mp4", {"color=s=64x48", "sine"});
  const std::string song = make_media(box / "a.wav", {.audio = "sine"});
  // Five paths give three entries: the second mention of the video and the path stored earlier are
  // skipped, while a path with no file behind it is still added, without a kind.
  const auto added = must(local_library_add({video, known, song, video, box / "gone.mp4"}));
  const std::uint64_t now = added.at(0).added_at_ms.value();
  // Ids count up from the shared time of the addition, so with a time of 1000 the three entries
  // are local-1000, local-1001 and local-1002.
  const auto entry = [&](int n, const std::string& path, const std::optional<std::string>& kind) {
    return LocalLibraryItem{fmt::format("local-{}", now + n), path, kind, now, false};
  };
  EXPECT_EQ(json::write(added),
            json::write(std::vector{entry(0, video, "video"), entry(1, song, "audio"),
                                    entry(2, box / "gone.mp4", {})}));
  EXPECT_EQ(must(local_library_load()).size(), 4);
}

TEST(LocalLibrary, NoticesMissingFilesAndRemovesEntriesButNeverMedia) {
  const Sandbox box;
  const std::string media = box.write("here.mp4", "");
  // The third entry is an array of the fields in order and repeats the id "a", so removing "a" has
  // to take out two entries.
  const std::string stored = fmt::format(
      R"([{{"id":"a","path":"{0}","missing":true}},{{"id":"b","path":"/gone"}},["a","{0}",null,1,null]])",
      media);
  const std::string list = box.write((box.data_dir() / "local-library.json").string(), stored);

  const auto loaded = must(local_library_load());
  EXPECT_EQ(loaded.at(0).missing, false);
  EXPECT_EQ(loaded.at(1).missing, true);
  // Loading corrects the missing flags in its answer but leaves the stored text untouched.
  EXPECT_EQ(contents(list), stored);

  const auto remaining = must(local_library_remove({"a", "unknown"}));
  EXPECT_EQ(json::write(remaining),
            R"([{"id":"b","path":"/gone","kind":null,"added_at_ms":null,"missing":true}])");
  EXPECT_EQ(contents(list), json::write_pretty(remaining));
  EXPECT_TRUE(path_exists(media));
}

TEST(LocalLibrary, NeverHandsOutAnIdThatAnEntryHasAlthoughTheClockGivesIt) {
  const Sandbox box;
  // Entries numbered from now on, as an addition in this millisecond or one of many entries
  // leaves them.
  const std::uint64_t now = now_ms();
  // 3000 consecutive ids cover three seconds of clock time, so an id taken straight from the clock
  // would collide.
  std::vector<LocalLibraryItem> stored;
  for (std::uint64_t n = 0; n < 3000; ++n) {
    stored.push_back({.id = fmt::format("local-{}", now + n), .path = fmt::format("/old/{}", n)});
  }
  box.write((box.data_dir() / "local-library.json").string(), json::write(stored));

  const auto added = must(local_library_add({"/new/a", "/new/b"}));
  const auto first = must(local_library_add({"/new/c"}));
  const auto library = must(local_library_load());
  std::set<std::string> ids;
  for (const LocalLibraryItem& item : library) ids.insert(item.id);
  EXPECT_EQ(ids.size(), library.size());
  for (const LocalLibraryItem& item : {added.at(0), added.at(1), first.at(0)}) {
    // Dropping the six characters of "local-" leaves the number; an unreadable one becomes 0 and
    // fails the check.
    EXPECT_GE(parse_number<std::uint64_t>(item.id.substr(6)).value_or(0), now) << item.id;
  }
}

}  // namespace
}  // namespace kivo::test
