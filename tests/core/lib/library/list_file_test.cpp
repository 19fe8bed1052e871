/*
 * Checks through the app's commands that the three JSON lists of the data folder behave alike when
 * absent or damaged. Loading an absent list gives an empty one and writes nothing. With a damaged
 * list, each command named for it must fail with that list's own read or parse error and leave the
 * file's bytes alone.
 */
#include <gmock/gmock.h>

#include "json/write.h"
#include "lib/project/commands.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "support/recording_app.h"
#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

using testing::StartsWith;

TEST(ListFiles, AnAbsentListIsEmptyAndStaysAbsent) {
  const Sandbox box;
  RecordingApp app;
  for (const char* command : {"works_load", "local_library_load", "list_imported_fonts"}) {
    EXPECT_EQ(must(app.invoke(command)), "[]");
  }
  EXPECT_TRUE(fs::is_empty(box.data_dir()));
}

TEST(ListFiles, ADamagedListFailsEveryCommandAndIsLeftAsItIs) {
  struct Store {
    const char* file;
    const char* unreadable;
    const char* unparsable;
    std::vector<const char*> commands;
  };
  const std::vector<Store> stores{
      {"works-index.json",
       "Failed to read works index: ",
       "Failed to parse works index: ",
       {"works_load", "works_upsert_from_project", "works_remove", "works_delete_project"}},
      {"local-library.json",
       "Failed to read local library file: ",
       "Failed to parse local library: ",
       {"local_library_load", "local_library_add", "local_library_remove"}},
      {"imported-fonts.json",
       "Failed to read imported fonts file: ",
       "Failed to parse imported fonts: ",
       {"list_imported_fonts", "import_font_file", "delete_imported_font"}},
  };
  const Sandbox box;
  RecordingApp app;
  // One set of arguments serves all the commands. The project and the font are real, so that the
  // damaged list is what the commands fail on. The project is written twice because `projectJson`
  // is a string that holds JSON.
  const std::string args = fmt::format(
      R"({{"projectJson":{},"projectPath":"p","projectId":"a","paths":["a"],"ids":["a"],)"
      R"("sourcePath":"{}","fontId":"a"}})",
      json::write(json::write(project_new_default())),
      box.write("font.ttf", must(read_file(must(installed_subtitle_font()).file))));

  for (const auto& [name, unreadable, unparsable, commands] : stores) {
    // The byte 0xFF is not valid UTF-8, so that file already fails to be read. The others are
    // readable but do not parse, among them a list behind a byte order mark, one cut short and an
    // entry with only an id.
    for (const auto& [damage, error] : {std::pair{"[\"\xff\"]", unreadable},
                                        {"", unparsable},
                                        {"\uFEFF[]", unparsable},
                                        {R"([{"id":"a)", unparsable},
                                        {R"([{"id":"a"}])", unparsable}}) {
      // Lists from earlier rounds stay damaged, so a command that read one of them first would
      // give the wrong error.
      const std::string file = box.write((box.data_dir() / name).string(), damage);
      for (const char* command : commands) {
        EXPECT_THAT(error_of(app.invoke(command, args)), StartsWith(error)) << command << damage;
        // Compared after every command, since a command that replaced the list with an empty one
        // would lose the user's entries.
        EXPECT_EQ(contents(file), damage) << command;
      }
    }
  }
}

}  // namespace
}  // namespace kivo::test
