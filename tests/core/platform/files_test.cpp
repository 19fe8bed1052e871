#include "platform/files.h"

#include <csignal>

#include <gtest/gtest.h>
#include <sys/resource.h>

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
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, handler_);
  }

 private:
  rlimit before_{};
  void (*handler_)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

TEST(ReplaceFile, AFailedWriteLeavesTheOldFileAndNothingElse) {
  const TempDir dir;
  const std::string file = dir.write("project", "a day's work");
  const auto outcome = [&] {
    const ScopedFileSizeLimit limit(100);
    return replace_file(file, std::string(1000, 'x'));
  }();
  EXPECT_EQ(error_of(outcome), "File too large (os error 27)");
  EXPECT_EQ(contents(file), "a day's work");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

TEST(ReplaceFile, KeepsPermissionsUnlessToldOtherwise) {
  const TempDir dir;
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
  fs::create_symlink("real/file", dir / "inner");
  fs::create_symlink(dir / "inner", dir / "outer");
  for (const char* text : {"created", "replaced"}) {
    must(replace_file(dir / "outer", text));
    EXPECT_EQ(contents(dir / "real/file"), text);
  }
  fs::create_symlink("loop", dir / "loop");
  EXPECT_FALSE(replace_file(dir / "loop", ""));
}

TEST(Files, APathWithANulNeverReachesTheFileBeforeIt) {
  const TempDir dir;
  const std::string file = dir.write("file", "kept");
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
  EXPECT_EQ(fs::status(must(user_temp_dir())).permissions(), fs::perms::owner_all);

  fs::remove(folder);
  fs::create_directory_symlink(sandbox.path(), folder);
  EXPECT_EQ(error_of(user_temp_dir()), "Permission denied (os error 13)");
}

}  // namespace
}  // namespace kivo::test
