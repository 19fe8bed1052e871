#include "lib/leftovers.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include "json/write.h"
#include "lib/library/works_index.h"
#include "lib/media/reverse_leftovers.h"
#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

using testing::IsEmpty;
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
  };
  fs::create_symlink(kept[0], works / ".kivo-4244-1.tmp");
  // Only now, since every save sweeps its own folder.
  for (const fs::path& file : left) age(file);
  for (const std::string& file : {kept[0], kept[1], kept[2], running.string()}) age(file);

  remove_leftovers();
  for (const fs::path& file : left) EXPECT_FALSE(path_exists(file)) << file;
  EXPECT_THAT(names_in(data / "Projects"), IsEmpty());
  EXPECT_THAT(names_in(temp), UnorderedElementsAre(running.stem()));
  EXPECT_THAT(names_in(data / "reversed"),
              UnorderedElementsAre(running.filename(), "clip_reversed_16.mp4"));
  EXPECT_THAT(names_in(works), UnorderedElementsAre(".kivo-notes.tmp", "kivo-4242-1f3a.tmp",
                                                    ".kivo-4243-0.tmp", ".kivo-4244-1.tmp"));

  if (::geteuid() != 0) return;
  const std::string others = box.write((works / ".kivo-4245-2.tmp").string(), "another user's");
  ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
  age(others);
  remove_leftovers();
  EXPECT_TRUE(path_exists(others));
}

}  // namespace
}  // namespace kivo::test
