/*
 * Exercises the file helpers where paths and disks misbehave: links, writes that break off, zero
 * bytes in names and folders open to others. Two helper classes change the state of the whole
 * process, its file size limit and its standard error, and restore it when they go out of scope.
 * The checks look at what remains on disk as well as at the returned result.
 */
#include "platform/files.h"

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "support/results.h"
#include "support/sandbox.h"

namespace kivo::test {
namespace {

/// Makes writes fail part-way, like a disk that fills up.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    const rlimit limit{bytes, before_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The old limit comes back before the signal does, so that no write in between can end the
  // process.
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, handler_);
  }

 private:
  rlimit before_{};
  // Runs before the constructor's body sets the limit. Unless the signal is ignored, a write
  // beyond the limit ends the process instead of returning an error.
  void (*handler_)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

/// Sends our standard error into a file, as when the program's output is kept in a log.
class ScopedStderrToFile {
 public:
  explicit ScopedStderrToFile(const fs::path& file) {
    // Text still in the buffer belongs to the old target and must go there before the switch; the
    // destructor does the same for the log.
    std::fflush(stderr);
    // Closed at the end of the constructor, while standard error keeps the file open through its
    // own copy.
    const Descriptor log(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    ::dup2(log.number(), STDERR_FILENO);
  }
  ScopedStderrToFile(const ScopedStderrToFile&) = delete;
  ~ScopedStderrToFile() {
    std::fflush(stderr);
    ::dup2(before_.number(), STDERR_FILENO);
  }

 private:
  // Copied before the constructor's body redirects anything, as members are initialised first. The
  // copy gets a number of at least 3, clear of the standard streams.
  Descriptor before_{::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3)};
};

TEST(Files, APathThatLeadsIntoProcSelfIsNoPlainFileForItIsAnotherForEachOpener) {
  const TempDir dir;
  const ScopedStderrToFile log(dir / "log");
  const ScopedWorkingDir here(dir.path());
  fs::create_symlink("/dev/stderr", dir / "linked.mp4");
  fs::create_symlink("linked.mp4", dir / "chained.mp4");
  // Going up from the root stays at the root, so more steps than the folder is deep do no harm.
  fs::create_symlink("../../../../../../../../../proc/self", dir / "climbing");
  fs::create_directory(dir / "folder");
  fs::create_symlink("..", dir / "folder/up");
  // An ordinary check follows the links to the log and finds a regular file, so the refusals below
  // must come from how the path gets there.
  ASSERT_TRUE(fs::is_regular_file("/dev/stderr"));

  for (const std::string& path : std::initializer_list<std::string>{
           "/dev/stderr", "/dev/stdout", "/dev/stdin", "/dev/fd/2", "/proc/self/fd/2",
           "/proc/thread-self/fd/2", "/proc/self/cwd/log", "/proc/net/dev", "//proc/./self/fd/2",
           dir / "linked.mp4", "chained.mp4", "climbing/fd/2", "folder/up/chained.mp4"}) {
    EXPECT_TRUE(leads_to_opener(path)) << path;
    EXPECT_FALSE(is_plain_file(path)) << path;
  }
  // The same log by names that are the same for every process.
  const int pid = ::getpid();
  // A number under /proc names one fixed process, whoever opens the path, unlike self.
  for (const std::string& path : std::initializer_list<std::string>{
           dir / "log", "log", "folder/up/log", fmt::format("/proc/{}/fd/2", pid),
           fmt::format("/proc/{}/cwd/folder/up/log", pid)}) {
    EXPECT_FALSE(leads_to_opener(path)) << path;
    EXPECT_TRUE(is_plain_file(path)) << path;
  }
}

TEST(ReplaceFile, AFailedWriteLeavesTheOldFileAndNothingElse) {
  const TempDir dir;
  const std::string file = dir.write("project", "a day's work");
  // The limit ends with this function, since the test's own output could otherwise run into it.
  const auto outcome = [&] {
    const ScopedFileSizeLimit limit(100);
    return replace_file(file, std::string(1000, 'x'));
  }();
  // 1000 bytes against a limit of 100: the write starts and then fails part-way.
  EXPECT_EQ(error_of(outcome), "File too large (os error 27)");
  EXPECT_EQ(contents(file), "a day's work");
  // One entry in the folder means that no temporary file was left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

TEST(ReplaceFile, KeepsPermissionsUnlessToldOtherwise) {
  const TempDir dir;
  // 255 bytes is the usual longest file name on Linux, so a temporary name made by adding to this
  // one would be too long.
  const std::string file = dir.write(std::string(255, 'n'), "old");
  fs::permissions(file, fs::perms{0660});
  must(replace_file(file, "new"));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms{0660});
  must(replace_file(file, "secret", fs::perms{0600}));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms{0600});
}

TEST(ReplaceFile, WritesThroughLinks) {
  const TempDir dir;
  fs::create_directory(dir / "real");
  // A relative target counts from the folder of the link, here dir. The file itself does not exist
  // until the first round writes it through both links.
  fs::create_symlink("real/file", dir / "inner");
  fs::create_symlink(dir / "inner", dir / "outer");
  for (const char* text : {"created", "replaced"}) {
    must(replace_file(dir / "outer", text));
    EXPECT_EQ(contents(dir / "real/file"), text);
  }
  // A link to itself leads nowhere, so the write must give up with an error.
  fs::create_symlink("loop", dir / "loop");
  EXPECT_FALSE(replace_file(dir / "loop", ""));
}

TEST(Files, APathWithANulNeverReachesTheFileBeforeIt) {
  const TempDir dir;
  const std::string file = dir.write("file", "kept");
  // The system's file calls take a name only up to its first zero byte, so this one would reach
  // the existing file if it were passed on.
  const std::string longer = file + '\0' + ".png";
  EXPECT_FALSE(path_exists(longer));
  EXPECT_FALSE(read_file(longer));
  EXPECT_FALSE(replace_file(longer, ""));
  EXPECT_FALSE(remove_file(longer));
  EXPECT_EQ(contents(file), "kept");
}

TEST(UserTempDir, IsPrivateAndNeverALinkPlantedByAnother) {
  const Sandbox sandbox;
  const fs::path folder = must(user_temp_dir());
  fs::permissions(folder, fs::perms::all);
  // Asking again narrows the permissions of a folder that already exists.
  EXPECT_EQ(fs::status(must(user_temp_dir())).permissions(), fs::perms::owner_all);

  fs::remove(folder);
  // The link leads to a folder of our own, and is refused all the same.
  fs::create_directory_symlink(sandbox.path(), folder);
  EXPECT_EQ(error_of(user_temp_dir()), "Permission denied (os error 13)");
}

}  // namespace
}  // namespace kivo::test
