/*
 * Gives each test folders and environment variables of its own and puts everything back
 * afterwards. Sandbox builds on TempDir and holds ScopedEnv objects; as members go before the
 * base, the variables are restored before the folder is deleted. The environment belongs to the
 * whole process, so sandboxes that overlap must be nested.
 */
#include "support/sandbox.h"

#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>

#include "platform/descriptor.h"
#include "support/results.h"

namespace kivo::test {
namespace {

void set_variable(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = fs::temp_directory_path() / "kivo-test-XXXXXX";
  // mkdtemp replaces the X's in place, so `pattern` holds the real name from here on.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  // Resolves symbolic links, so the path equals what code that resolves its own paths reports.
  path_ = fs::canonical(pattern);
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string TempDir::write(std::string_view name, std::string_view bytes) const {
  const fs::path file = path_ / name;
  must(create_folders(file.parent_path()));
  must(replace_file(file, bytes));
  return file;
}

std::string TempDir::write_script(std::string_view name, std::string_view body) const {
  std::string file = write(name, fmt::format("#!/bin/sh\n{}\n", body));
  fs::permissions(file, fs::perms::owner_all);
  return file;
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // Stays without a value if the variable was not set, so that the destructor unsets it and does
  // not leave it empty.
  if (const char* before = std::getenv(name_.c_str())) before_ = before;
  set_variable(name_, value);
}

ScopedEnv::~ScopedEnv() {
  set_variable(name_, before_);
}

Sandbox::Sandbox() {
  for (const char* name : {"LOCALAPPDATA", "APPDATA", "USERPROFILE", "XDG_DATA_HOME",
                           "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
    // Constructed in place in a list, because a ScopedEnv can be neither copied nor moved.
    environment_.emplace_back(name, std::nullopt);
  }
  for (const auto& [name, folder] : {std::pair{"HOME", "home"}, std::pair{"TMPDIR", "tmp"}}) {
    fs::create_directory(path() / folder);
    environment_.emplace_back(name, *this / folder);
  }
}

std::string contents(const fs::path& file) {
  return must(read_file(file));
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  // The directory iterator promises no order, so compare the names without relying on one.
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

std::string read_pipe(const fs::path& pipe) {
  return must(Descriptor(::open(pipe.c_str(), O_RDONLY | O_CLOEXEC)).read_to_end());
}

}  // namespace kivo::test
