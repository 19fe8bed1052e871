#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "platform/descriptor.h"
#include "platform/result.h"

// Every failure here is the system's error text alone; callers add their own lead-in.

namespace kivo {

namespace fs = std::filesystem;

/// Whether anything is at `path`. What cannot be examined counts as absent.
bool path_exists(const fs::path& path);

/// An executable regular file that nobody but this user or the system could have put there or
/// changed, so that running it runs no one else's code.
bool is_executable_file(const fs::path& path);

/// Why `path` is not such a file, in words that follow a path: "it is not executable".
Result<void> check_executable_file(const fs::path& path);

/// Whether `path` leads, through its links, into "/proc/self": "/dev/stderr", "/dev/fd/1" and the
/// like. Each process that opens such a path finds its own descriptors there, so what this program
/// sees is not what a child would open.
bool leads_to_opener(const fs::path& path);

/// Whether `path` is, after links, a regular file: the only kind that is read or handed to a tool.
/// A pipe keeps its reader waiting for a writer, a device can be read without end. A path that
/// leads to its opener never is: a tool would find its own output there.
bool is_plain_file(const fs::path& path);

std::optional<std::uintmax_t> size_in_bytes(const fs::path& file);

/// Refuses anything but a regular file before it opens it: a folder with the system's text, a
/// pipe or a device with "Not a regular file".
Result<std::string> read_file(const fs::path& path);

/// Opens a regular file for reading, refusing anything else as `read_file` does.
Result<Descriptor> open_plain_file(const fs::path& path);

/// Up to `size` bytes from `offset` on; fewer where the file ends.
Result<std::string> read_at(const Descriptor& file, std::uint64_t offset, std::size_t size);

/// Writes beside `path`, flushes and renames, so that the old file survives any failure.
/// Follows a symbolic link, and keeps the old file's permissions unless `mode` is given.
Result<void> replace_file(const fs::path& path, std::string_view bytes,
                          std::optional<fs::perms> mode = std::nullopt);

/// Copies a regular file a piece at a time, with the old target kept until the copy is whole.
Result<void> copy_file_safely(const fs::path& from, const fs::path& to);

/// A claimed file beside the one that it is to replace, which stays as it was until the draft is
/// put in its place. A draft that never is gets deleted.
class Draft {
 public:
  /// Refuses a target, after links, that is a folder, no regular file or write-protected. The
  /// draft's name ends in `extension`, for programs that tell a format by the name; the new file
  /// has the old one's permissions unless `mode` is given.
  static Result<Draft> beside(const fs::path& path, std::string_view extension = {},
                              std::optional<fs::perms> mode = std::nullopt);

  Draft(Draft&& other) noexcept;
  Draft& operator=(Draft&&) = delete;
  ~Draft();

  const fs::path& path() const { return path_; }
  const Descriptor& file() const { return file_; }

  /// Flushes the draft and renames it over the target.
  Result<void> put_in_place();

 private:
  Draft(fs::path path, fs::path target, Descriptor file);

  fs::path path_;
  fs::path target_;
  Descriptor file_;
};

/// A new file, claimed for as long as the descriptor stays open: no sweep takes it for a leftover
/// meanwhile, and a process that dies lets go of it. Its folder is noted for the sweep at the next
/// start (see draft_folders.h).
Result<Descriptor> create_claimed_file(const fs::path& path, mode_t mode = 0600);

/// Deletes the file, and first does `with_it`, when it is one of this user's that nobody claims,
/// such as the draft of a process that was killed. Links, folders and the files of others never
/// are; on a file system that cannot lock, neither is a file that changed in the last minute.
bool remove_if_abandoned(const fs::path& path, const std::function<void()>& with_it = {});

/// Deletes what saves into the folder left when they were cut short.
void remove_abandoned_drafts(const fs::path& folder);

/// Whether a save's draft, abandoned or not, lies in the folder; true when it cannot be listed.
bool holds_drafts(const fs::path& folder);

/// Creates the folder and every missing parent. An existing folder or an empty path is fine.
Result<void> create_folders(const fs::path& path);

/// Deletes a file. One that is already gone is fine.
Result<void> remove_file(const fs::path& path);

/// A folder in the system's temporary folder that only this user can enter, created on demand.
Result<fs::path> user_temp_dir();

/// A folder of this run's own in `user_temp_dir`, for files that only the run uses, such as the
/// pictures that the page shows. The first start after the run deletes it.
Result<fs::path> run_temp_dir();

/// Deletes the run folders of runs that are over.
void remove_abandoned_run_folders();

Result<fs::path> working_dir();
Result<fs::path> executable_path();

}  // namespace kivo
