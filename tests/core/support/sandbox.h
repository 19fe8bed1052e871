#pragma once

#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace kivo::test {

/// A new empty folder, deleted with its content afterwards.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  ~TempDir();

  const fs::path& path() const { return path_; }
  /// The path of `name` inside the folder, as the text that commands take.
  std::string operator/(std::string_view name) const { return path_ / name; }
  /// Writes a file, with any folders it needs, and gives its path.
  std::string write(std::string_view name, std::string_view bytes) const;
  /// Writes an executable shell script and gives its path.
  std::string write_script(std::string_view name, std::string_view body) const;

 private:
  fs::path path_;
};

/// Sets or, without a value, unsets an environment variable until the end of the scope.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ScopedEnv(const ScopedEnv&) = delete;
  ~ScopedEnv();

 private:
  std::string name_;
  std::optional<std::string> before_;
};

class ScopedWorkingDir {
 public:
  explicit ScopedWorkingDir(const fs::path& folder) { fs::current_path(folder); }
  ScopedWorkingDir(const ScopedWorkingDir&) = delete;
  ~ScopedWorkingDir() { fs::current_path(before_); }

 private:
  fs::path before_ = fs::current_path();
};

/// A temporary folder that also holds the home, data and temporary folders of the code under test.
class Sandbox : public TempDir {
 public:
  Sandbox();

  /// What `app_data_dir` answers meanwhile.
  fs::path data_dir() const { return path() / "home/.local/share/kivo-lite"; }

 private:
  std::list<ScopedEnv> environment_;
};

/// The file's bytes; throws when it cannot be read.
std::string contents(const fs::path& file);

/// The names of what the folder holds.
std::vector<std::string> names_in(const fs::path& folder);

/// What is written into a named pipe, once its writer closes it.
std::string read_pipe(const fs::path& pipe);

}  // namespace kivo::test
