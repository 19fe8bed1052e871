#include "platform/files.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/magic.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "config/app.h"
#include "platform/descriptor.h"
#include "platform/draft_folders.h"
#include "platform/system_error.h"

namespace kivo {
namespace {

/// The system would cut such a path short and act on a different file.
bool holds_nul(const fs::path& path) {
  return path.native().find('\0') != std::string::npos;
}

/// Unlike `fs::canonical`, this also follows a link whose target does not exist yet.
Result<fs::path> follow_links(fs::path path) {
  constexpr int max_links = 40;
  for (int followed = 0; followed < max_links; ++followed) {
    std::error_code not_a_link;
    const fs::path target = fs::read_symlink(path, not_a_link);
    if (not_a_link) return path;
    path = path.parent_path() / target;
  }
  return fail(system_error_text(ELOOP));
}

/// The permissions of the file about to be replaced; none when there is no such file.
Result<std::optional<fs::perms>> replaceable_mode(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return fail(system_error_text());
  }
  if (S_ISDIR(info.st_mode)) return fail(system_error_text(EISDIR));
  // Renaming over a device or a pipe would put a file in its place.
  if (!S_ISREG(info.st_mode)) return fail("Not a regular file");
  // A rename asks only the folder, but a write-protected file is meant to stay as it is.
  if (::access(path.c_str(), W_OK) != 0) return fail(system_error_text());
  return static_cast<fs::perms>(info.st_mode) & fs::perms::mask;
}

bool write_all(const Descriptor& file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(::write(file.number(), bytes.data(), bytes.size()));
    if (count < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

constexpr std::string_view draft_prefix = ".kivo-";
constexpr std::string_view draft_suffix = ".tmp";
constexpr std::string_view run_prefix = "run-";
constexpr std::string_view claim_suffix = ".claim";

/// The prefix, a process id, "-", a hexadecimal number and the suffix.
bool has_numbered_name(std::string_view name, std::string_view prefix, std::string_view suffix) {
  if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
  name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  const std::size_t dash = name.find('-');
  const auto all_of = [](std::string_view part, std::string_view digits) {
    return !part.empty() && part.find_first_not_of(digits) == std::string_view::npos;
  };
  return dash != std::string_view::npos && all_of(name.substr(0, dash), "0123456789") &&
         all_of(name.substr(dash + 1), "0123456789abcdef");
}

/// The name of a `Draft`: a numbered name with the draft's suffix and an extension, if any.
bool is_draft_name(std::string_view name) {
  const std::size_t suffix = name.find(draft_suffix);
  if (suffix == std::string_view::npos) return false;
  const std::string_view extension = name.substr(suffix + draft_suffix.size());
  if (!extension.empty() && !extension.starts_with('.')) return false;
  return has_numbered_name(name.substr(0, suffix + draft_suffix.size()), draft_prefix,
                           draft_suffix);
}

std::string numbered_name(std::string_view prefix, std::string_view suffix) {
  return fmt::format("{}{}-{:x}{}", prefix, ::getpid(), std::random_device()(), suffix);
}

/// Makes a rename last through a power cut, where the file system can.
void flush_folder(const fs::path& folder) {
  const Descriptor handle(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC));
  if (handle) ::fsync(handle.number());
}

/// A group named after this user with no other member, which many systems give every user, so
/// that what the user makes is writable by that group.
bool is_own_group(gid_t group_id) {
  if (group_id != ::getegid()) return false;
  std::array<char, 16384> user_text{};
  std::array<char, 16384> group_text{};
  passwd user{};
  group group{};
  passwd* found_user = nullptr;
  struct group* found_group = nullptr;
  if (::getpwuid_r(::geteuid(), &user, user_text.data(), user_text.size(), &found_user) != 0 ||
      found_user == nullptr ||
      ::getgrgid_r(group_id, &group, group_text.data(), group_text.size(), &found_group) != 0 ||
      found_group == nullptr || std::string_view(group.gr_name) != user.pw_name) {
    return false;
  }
  for (char** member = group.gr_mem; *member != nullptr; ++member) {
    if (std::string_view(*member) != user.pw_name) return false;
  }
  return true;
}

/// Whether only this user and the system can change what lies at `path`: it and every folder above
/// it belong to one of them, and nobody else may write to them. Others may write to a folder that
/// keeps them from renaming what is not theirs (the sticky one for temporary files).
bool is_ours_alone(const fs::path& path) {
  if (path.empty()) return false;
  for (fs::path step = path;; step = step.parent_path()) {
    struct stat info {};
    if (::stat(step.c_str(), &info) != 0) return false;
    if (info.st_uid != ::geteuid() && info.st_uid != 0) return false;
    const bool group_may_write = (info.st_mode & S_IWGRP) != 0 && !is_own_group(info.st_gid);
    const bool others_may_write = group_may_write || (info.st_mode & S_IWOTH) != 0;
    if (others_may_write && !(S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0)) {
      return false;
    }
    if (step == step.root_path()) return true;
  }
}

bool is_in_proc(const Descriptor& folder) {
  struct statfs info {};
  return ::fstatfs(folder.number(), &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

/// The names of "/proc" that lead to whoever looks them up.
bool is_self_name(std::string_view name) {
  return name == "self" || name == "thread-self";
}

/// Puts the steps of `path` before those still to take.
void push_steps(const fs::path& path, std::deque<std::string>& steps) {
  const fs::path relative = path.relative_path();
  steps.insert(steps.begin(), relative.begin(), relative.end());
}

Descriptor open_step(const Descriptor& folder, const char* name, int flags = O_NOFOLLOW) {
  return Descriptor(::openat(folder.number(), name, O_PATH | O_CLOEXEC | flags));
}

std::optional<std::string> link_text(const Descriptor& link) {
  std::array<char, PATH_MAX> text{};
  const ssize_t size = ::readlinkat(link.number(), "", text.data(), text.size());
  if (size < 0 || static_cast<std::size_t>(size) == text.size()) return std::nullopt;
  return std::string(text.data(), static_cast<std::size_t>(size));
}

/// Reading a pipe waits for a writer, and a device may never end.
Result<void> refuse_unless_regular(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return fail(system_error_text(EISDIR));
  if (!S_ISREG(info.st_mode)) return fail("Not a regular file");
  return {};
}

/// Whether the descriptor is still the file at `path`, which a sweep may have deleted meanwhile.
bool is_still_at(const Descriptor& file, const fs::path& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(file.number(), &opened) == 0 && opened.st_nlink > 0 &&
         ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
         named.st_ino == opened.st_ino;
}

/// Locks a file just made, so that no sweep takes it for a leftover. False when a sweep got to it
/// first, in the moment before: a sweep deletes only what it holds. On a file system that cannot
/// lock the file is kept all the same, and only its youth keeps it from being swept.
bool claim(const Descriptor& file, const fs::path& path) {
  if (::flock(file.number(), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) return true;
    if (TEMP_FAILURE_RETRY(::flock(file.number(), LOCK_EX)) != 0) return true;
  }
  return is_still_at(file, path);
}

}  // namespace

bool path_exists(const fs::path& path) {
  std::error_code ignored;
  return !holds_nul(path) && fs::exists(path, ignored);
}

bool leads_to_opener(const fs::path& path) {
  if (holds_nul(path) || path.empty()) return false;
  // Step by step as the system walks it, since a link on the way may lead into "/proc" too.
  Descriptor folder(::open(path.is_absolute() ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::deque<std::string> steps;
  push_steps(path, steps);
  constexpr int max_links = 40;
  for (int links = 0; folder && !steps.empty();) {
    const std::string name = std::move(steps.front());
    steps.pop_front();
    if (name.empty() || name == ".") continue;
    const bool in_proc = is_in_proc(folder);
    if (in_proc && is_self_name(name)) return true;
    Descriptor next = open_step(folder, name.c_str());
    struct stat info {};
    if (!next || ::fstat(next.number(), &info) != 0) return false;
    if (S_ISLNK(info.st_mode)) {
      const auto target = link_text(next);
      if (!target || ++links > max_links) return false;
      if (in_proc && !is_self_name(fs::path(*target).begin()->string())) {
        // A process's descriptors and folders: the system goes straight to what they stand for,
        // whose name may be no path at all ("pipe:[1234]").
        next = open_step(folder, name.c_str(), 0);
      } else {
        push_steps(*target, steps);
        if (fs::path(*target).is_absolute()) folder = open_step(folder, "/", O_DIRECTORY);
        continue;
      }
    }
    folder = std::move(next);
  }
  return false;
}

bool is_plain_file(const fs::path& path) {
  struct stat info {};
  return !holds_nul(path) && !leads_to_opener(path) && ::stat(path.c_str(), &info) == 0 &&
         S_ISREG(info.st_mode);
}

Result<void> check_executable_file(const fs::path& path) {
  if (!is_plain_file(path)) return fail("it is not a regular file");
  if (::access(path.c_str(), X_OK) != 0) return fail("it is not executable");
  std::error_code ignored;
  if (!is_ours_alone(fs::canonical(path, ignored)) ||
      !is_ours_alone(fs::canonical(path.parent_path(), ignored))) {
    return fail("other users could change it");
  }
  return {};
}

bool is_executable_file(const fs::path& path) {
  return check_executable_file(path).has_value();
}

std::optional<std::uintmax_t> size_in_bytes(const fs::path& file) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  return error ? std::nullopt : std::optional(size);
}

Result<Descriptor> open_plain_file(const fs::path& path) {
  if (holds_nul(path)) return fail(system_error_text(EINVAL));
  struct stat info {};
  // Asked before opening too, because opening some devices already does something.
  if (::stat(path.c_str(), &info) != 0) return fail(system_error_text());
  if (const auto refused = refuse_unless_regular(info); !refused) return fail(refused.error());
  // Without waiting, should a pipe have taken the file's place meanwhile.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file || ::fstat(file.number(), &info) != 0) return fail(system_error_text());
  if (const auto refused = refuse_unless_regular(info); !refused) return fail(refused.error());
  return file;
}

Result<std::string> read_file(const fs::path& path) {
  return open_plain_file(path).and_then([](const Descriptor& file) { return file.read_to_end(); });
}

Result<std::string> read_at(const Descriptor& file, std::uint64_t offset, std::size_t size) {
  std::string bytes(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    const ssize_t read =
        ::pread(file.number(), bytes.data() + done, size - done, static_cast<off_t>(offset + done));
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return fail(system_error_text());
    if (read == 0) break;
    done += static_cast<std::size_t>(read);
  }
  bytes.resize(done);
  return bytes;
}

Result<void> replace_file(const fs::path& path, std::string_view bytes,
                          std::optional<fs::perms> mode) {
  auto draft = Draft::beside(path, {}, mode);
  if (!draft) return fail(draft.error());
  if (!write_all(draft->file(), bytes)) return fail(system_error_text());
  return draft->put_in_place();
}

Result<void> copy_file_safely(const fs::path& from, const fs::path& to) {
  const auto source = open_plain_file(from);
  if (!source) return fail(source.error());
  auto draft = Draft::beside(to);
  if (!draft) return fail(draft.error());
  constexpr std::size_t chunk_bytes = 1 << 20;
  for (std::uint64_t offset = 0;;) {
    const auto bytes = read_at(*source, offset, chunk_bytes);
    if (!bytes) return fail(bytes.error());
    if (bytes->empty()) break;
    if (!write_all(draft->file(), *bytes)) return fail(system_error_text());
    offset += bytes->size();
  }
  return draft->put_in_place();
}

Result<Draft> Draft::beside(const fs::path& path, std::string_view extension,
                            std::optional<fs::perms> mode) {
  if (holds_nul(path)) return fail(system_error_text(EINVAL));
  auto target = follow_links(path);
  if (!target) return fail(target.error());
  const auto old_mode = replaceable_mode(*target);
  if (!old_mode) return fail(old_mode.error());
  if (!mode) mode = *old_mode;

  // Not derived from the target's name, which may already be as long as a name can be.
  fs::path draft = target->parent_path() /
                   numbered_name(draft_prefix, fmt::format("{}{}", draft_suffix, extension));
  auto file = create_claimed_file(draft, mode ? 0600 : 0666);
  if (!file) return fail(file.error());
  // File systems without permissions (FAT, some shares) refuse this; saving must still work.
  if (mode) ::fchmod(file->number(), static_cast<mode_t>(*mode));
  return Draft(std::move(draft), std::move(*target), std::move(*file));
}

Draft::Draft(fs::path path, fs::path target, Descriptor file)
    : path_(std::move(path)), target_(std::move(target)), file_(std::move(file)) {}

Draft::Draft(Draft&& other) noexcept
    : path_(std::exchange(other.path_, {})),
      target_(std::move(other.target_)),
      file_(std::move(other.file_)) {}

Draft::~Draft() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

Result<void> Draft::put_in_place() {
  if (::fsync(file_.number()) != 0 || ::rename(path_.c_str(), target_.c_str()) != 0) {
    return fail(system_error_text());
  }
  path_.clear();
  flush_folder(target_.parent_path());
  remove_abandoned_drafts(target_.parent_path());
  return {};
}

Result<Descriptor> create_claimed_file(const fs::path& path, mode_t mode) {
  for (;;) {
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!file) return fail(system_error_text());
    if (claim(file, path)) {
      note_draft_folder(path.parent_path());
      return file;
    }
    // A sweep took it for a leftover in the moment before it was claimed, and deleted it.
  }
}

bool remove_if_abandoned(const fs::path& path, const std::function<void()>& with_it) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    return false;
  }
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (!file) return false;
  if (::flock(file.number(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return false;
    // Where nothing can be locked only age tells; beyond a minute, even a clock a little off does.
    constexpr auto youth = std::chrono::minutes(1);
    const auto changed = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
    if (std::chrono::system_clock::now() - changed < youth) return false;
  }
  // Held until the file is gone, so that its maker, should it be just starting, makes a new one.
  if (!is_still_at(file, path)) return false;
  if (with_it) with_it();
  return ::unlink(path.c_str()) == 0;
}

void remove_abandoned_drafts(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (is_draft_name(entry->path().filename().string())) remove_if_abandoned(entry->path());
  }
}

bool holds_drafts(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator entry(folder, error);
  if (error) return error != std::errc::no_such_file_or_directory;
  for (const fs::directory_iterator end; !error && entry != end; entry.increment(error)) {
    if (is_draft_name(entry->path().filename().string())) return true;
  }
  return false;
}

Result<void> create_folders(const fs::path& path) {
  if (path.empty()) return {};
  if (holds_nul(path)) return fail(system_error_text(EINVAL));
  std::error_code error;
  fs::create_directories(path, error);
  if (error) return fail(system_error_text(error));
  return {};
}

Result<void> remove_file(const fs::path& path) {
  if (holds_nul(path)) return fail(system_error_text(EINVAL));
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return fail(system_error_text());
  return {};
}

Result<fs::path> user_temp_dir() {
  std::error_code error;
  fs::path folder = fs::temp_directory_path(error);
  if (error) return fail(system_error_text(error));
  folder /= fmt::format("{}-{}", config::package_name, ::geteuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return fail(system_error_text());

  // The name is predictable, so another user may have put something there first.
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return fail(system_error_text());
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return fail(system_error_text(EACCES));
  if ((info.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) {
    return fail(system_error_text());
  }
  return folder;
}

namespace {

struct RunFolder {
  fs::path folder;
  Descriptor claim;
};

std::mutex run_folder_mutex;
std::optional<RunFolder> run_folder;

fs::path claim_of(const fs::path& run_folder) {
  return run_folder.string() + std::string(claim_suffix);
}

}  // namespace

Result<fs::path> run_temp_dir() {
  const auto temp = user_temp_dir();
  if (!temp) return temp;
  const std::scoped_lock lock(run_folder_mutex);
  std::error_code error;
  // Made anew where the temporary folder has changed or was cleared.
  if (run_folder && run_folder->folder.parent_path() == *temp &&
      fs::is_directory(fs::symlink_status(run_folder->folder, error)) &&
      is_still_at(run_folder->claim, claim_of(run_folder->folder))) {
    return run_folder->folder;
  }
  // Claimed before it exists: a folder without its claim beside it is over.
  const fs::path folder = *temp / numbered_name(run_prefix, "");
  auto claim = create_claimed_file(claim_of(folder));
  if (!claim) return fail(claim.error());
  if (::mkdir(folder.c_str(), 0700) != 0) return fail(system_error_text());
  run_folder = RunFolder{folder, std::move(*claim)};
  return folder;
}

void remove_abandoned_run_folders() {
  const auto temp = user_temp_dir();
  if (!temp) return;
  std::error_code error;
  std::vector<fs::path> folders;
  for (fs::directory_iterator entry(*temp, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename();
    if (has_numbered_name(name, run_prefix, claim_suffix)) {
      const fs::path folder = entry->path().parent_path() / entry->path().stem();
      remove_if_abandoned(entry->path(), [&] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
      });
    } else if (has_numbered_name(name, run_prefix, "")) {
      folders.push_back(entry->path());
    }
  }
  for (const fs::path& folder : folders) {
    std::error_code ignored;
    if (!fs::exists(fs::symlink_status(claim_of(folder), ignored))) fs::remove_all(folder, ignored);
  }
}

Result<fs::path> working_dir() {
  std::error_code error;
  fs::path folder = fs::current_path(error);
  if (error) return fail(system_error_text(error));
  return folder;
}

Result<fs::path> executable_path() {
  std::error_code error;
  fs::path path = fs::read_symlink("/proc/self/exe", error);
  if (error) return fail(system_error_text(error));
  return path;
}

}  // namespace kivo
