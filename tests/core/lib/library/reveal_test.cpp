/*
 * Checks how a work's file is shown in the desktop's file manager, with scripts standing in for
 * dbus-send and xdg-open. The first script records its arguments in a file and the second writes
 * the folder into a named pipe, which the test reads to wait for it.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "lib/library/works.h"
#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

/// A desktop whose two helper programs only tell what they were asked.
class Reveal : public testing::Test {
 protected:
  // The pipe must exist before the opener runs, or the script's redirection would create an
  // ordinary file.
  Reveal() { ::mkfifo((box / "opened").c_str(), 0600); }

  void install_desktop(std::string_view file_manager_answer) const {
    box.write_script("bin/dbus-send",
                     fmt::format(R"(echo "$@" > '{}'; {})", box / "asked", file_manager_answer));
    box.write_script("bin/xdg-open", fmt::format(R"(printf %s "$*" > '{}')", box / "opened"));
  }

  /// Waits for the opener, which runs on its own.
  std::string opened_folder() const { return read_pipe(box / "opened"); }

  Sandbox box;
  // With the sandbox's folder as the whole search path, the real desktop programs cannot be found.
  ScopedEnv path{"PATH", box / "bin"};
  std::string file = box.write("my work/a,é.kivo.json", "{}");
};

TEST_F(Reveal, AsksTheFileManagerToSelectTheFile) {
  // A NoReply error counts as success too: xdg-open is removed, so falling back to it would fail.
  for (const char* answer : {"true", "echo Error org.freedesktop.DBus.Error.NoReply >&2; false"}) {
    install_desktop(answer);
    fs::remove(box / "bin/xdg-open");
    must(works_reveal_in_folder(file));
    // The comma has to be escaped because dbus-send splits array items at commas.
    EXPECT_THAT(contents(box / "asked"),
                HasSubstr(fmt::format("FileManager1.ShowItems array:string:file://{} string:",
                                      box / "my%20work/a%2C%C3%A9.kivo.json")));
  }
}

TEST_F(Reveal, OpensTheFolderWithoutAFileManagerOrWithoutTheFile) {
  install_desktop("false");
  must(works_reveal_in_folder(file));
  EXPECT_EQ(opened_folder(), box / "my work/");

  install_desktop("true");
  // The relative name starts with dashes; the opener must get an absolute folder, which it cannot
  // take for an option.
  const ScopedWorkingDir here(box.path());
  must(works_reveal_in_folder("--help/gone.kivo.json"));
  EXPECT_EQ(opened_folder(), box / "--help/");
}

TEST_F(Reveal, FailsOnADesktopWithNeither) {
  EXPECT_THAT(error_of(works_reveal_in_folder(file)),
              StartsWith("Failed to open explorer: No such file"));
}

}  // namespace
}  // namespace kivo::test
