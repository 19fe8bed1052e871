/*
 * Checks where the app keeps its data and which copy of a tool it runs, using real folders,
 * permissions and environment variables. The data folder tests set variables one over another and
 * compare the chosen path. The tool tests build nested trees, make one of the inner folders the
 * working folder and see which copy resolve_tool picks, or which reason it gives for passing one
 * over. The final checks change file owners and run only as root.
 */
#include <gmock/gmock.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include "support/results.h"
#include "support/sandbox.h"
#include "utils/folders.h"
#include "utils/tool_lookup.h"

namespace kivo::test {
namespace {

TEST(DataFolder, ComesFromTheFirstAvailableVariable) {
  const Sandbox sandbox;
  EXPECT_EQ(must(app_data_dir()), sandbox.data_dir());

  // Earlier settings stay in force while later ones are added, so each round shows that the new
  // variable outranks those before it; LOCALAPPDATA comes last and wins over all. A list never
  // relocates its elements as it grows.
  std::list<ScopedEnv> variables;
  for (const auto& [variable, folder] : {std::pair{"XDG_DATA_HOME", "XDG_DATA_HOME/kivo-lite"},
                                         {"USERPROFILE", "USERPROFILE/AppData/Local/kivo-lite"},
                                         {"APPDATA", "APPDATA/kivo-lite"},
                                         {"LOCALAPPDATA", "LOCALAPPDATA/kivo-lite"}}) {
    variables.emplace_back(variable, sandbox / variable);
    EXPECT_EQ(must(app_data_dir()), sandbox / folder);
    EXPECT_TRUE(fs::is_directory(sandbox / folder));
  }
}

TEST(DataFolder, SaysWhyThereIsNone) {
  const Sandbox sandbox;
  // A file sits where the folder belongs, so creating the folder must fail.
  sandbox.write("home/.local/share/kivo-lite", "a file");
  EXPECT_THAT(error_of(app_data_dir()), testing::StartsWith("Failed to create app data dir: "));

  // An empty value counts as not set: the lookup moves on rather than building a path from it.
  const ScopedEnv empty("LOCALAPPDATA", "");
  const ScopedEnv unset("HOME", std::nullopt);
  EXPECT_EQ(error_of(app_data_dir()), "Failed to resolve LOCALAPPDATA or APPDATA");
}

TEST(ToolLookup, TakesTheNearestExecutableUpToFourFoldersAbove) {
  const TempDir dir;
  // The innermost "tools/probe/probe" is a folder, which must not be taken for the program.
  fs::create_directories(dir / "1/2/3/4/5/tools/probe/probe");
  dir.write("1/2/3/4/5/resources/tools/probe", "not executable");
  const ScopedWorkingDir working(dir / "1/2/3/4/5");

  // From 1/2/3/4/5 the four folders above are 4, 3, 2 and 1. This copy lies in the fifth, so it
  // must not be found.
  dir.write_script("tools/probe", "");
  const fs::path beside = must(app_dir()) / "tools";
  EXPECT_EQ(error_of(resolve_tool("probe")),
            fmt::format("program not found: probe. Please put it beside the app in {}/probe or "
                        "{}/probe/probe. Passed over {}/1/2/3/4/5/resources/tools/probe: it is not "
                        "executable",
                        beside.string(), beside.string(), dir.path().string()));

  // Ordered from farthest to nearest, and earlier copies stay, so each new one has to win over
  // them. The two in 1/2 show that "tools" goes before "resources/tools".
  for (const char* nearer : {"1/tools/probe", "1/2/resources/tools/probe/probe",
                             "1/2/tools/probe/probe", "1/2/3/resources/tools/probe"}) {
    const std::string tool = dir.write_script(nearer, "");
    EXPECT_EQ(must(resolve_tool("probe")).program, tool);
  }
}

TEST(ToolLookup, PrefersTheProgramFolderToTheWorkingFolder) {
  const TempDir dir;
  dir.write_script("tools/ffmpeg", "");
  const ScopedWorkingDir working(dir.path());
  // Needs an ffmpeg in the tools folder beside the test program.
  EXPECT_EQ(must(resolve_tool("ffmpeg")).program, must(app_dir()) / "tools/ffmpeg");
}

TEST(ToolLookup, SkipsAToolThatAnotherUserCouldHavePutThereOrChanged) {
  const TempDir dir;
  const std::string farther = dir.write_script("1/tools/probe", "");
  const std::string nearer = dir.write_script("1/2/tools/probe", "");
  const ScopedWorkingDir working(dir / "1/2");
  // Looks the tool up under a changed mode and then puts the old mode back, so that each check
  // starts from the same tree.
  const auto found_with = [&](const fs::path& changed, fs::perms mode) {
    const fs::perms before = fs::symlink_status(changed).permissions();
    fs::permissions(changed, mode);
    fs::path found = must(resolve_tool("probe")).program;
    fs::permissions(changed, before);
    return found;
  };
  using enum fs::perms;
  // The open folder is two levels above the tool: whoever may write there can replace the whole
  // tools folder, so the copy in 1/tools is taken.
  EXPECT_EQ(found_with(dir / "1/2", all), farther);
  // Like the system's temporary folder: others may add to it but not replace what is not theirs.
  EXPECT_EQ(found_with(dir / "1/2", all | sticky_bit), nearer);
  // Where each user has a group of their own, the group may write to what the user makes.
  const bool own_group =
      std::string_view(::getgrgid(::getegid())->gr_name) == ::getpwuid(::geteuid())->pw_name;
  EXPECT_EQ(found_with(dir / "1/2/tools", owner_all | group_all), own_group ? nearer : farther);

  fs::create_directory(dir / "shared");
  fs::permissions(dir / "shared", all);
  dir.write_script("shared/probe", "");
  fs::remove(nearer);
  // The link itself sits in a closed folder but its target does not, so the check has to cover
  // where the link leads.
  fs::create_symlink(dir / "shared/probe", nearer);
  EXPECT_EQ(must(resolve_tool("probe")).program, farther);
  // Without another, the error says why the one there did not run.
  fs::remove(farther);
  EXPECT_THAT(
      error_of(resolve_tool("probe")),
      testing::EndsWith(fmt::format(". Passed over {}: other users could change it", nearer)));
  // Puts the farther copy back as the fallback for the checks below.
  dir.write_script("1/tools/probe", "");

  // Giving files to another user or group in this way takes root.
  if (::geteuid() != 0) return;
  fs::remove(nearer);
  dir.write_script("1/2/tools/probe", "");
  // A group that others are in.
  ASSERT_EQ(::chown((dir / "1/2/tools").c_str(), 0, 65534), 0);
  ASSERT_EQ(::chown(nearer.c_str(), 0, 65534), 0);
  // Group access alone is no reason to pass a tool over; write permission is, on the file or on
  // its folder.
  EXPECT_EQ(found_with(nearer, owner_all | group_read | group_exec), nearer);
  EXPECT_EQ(found_with(nearer, owner_all | group_write), farther);
  EXPECT_EQ(found_with(dir / "1/2/tools", owner_all | group_all), farther);
  // A foreign owner is enough by itself, whatever the mode, since an owner can change the mode.
  ASSERT_EQ(::chown(nearer.c_str(), 65534, 65534), 0);
  EXPECT_EQ(must(resolve_tool("probe")).program, farther);
}

}  // namespace
}  // namespace kivo::test
