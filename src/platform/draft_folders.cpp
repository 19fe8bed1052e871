#include "platform/draft_folders.h"

#include <algorithm>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/descriptor.h"

namespace kivo {
namespace {

/// Beyond this the oldest folder gives way; a start drops every clean one anyway.
constexpr std::size_t max_folders = 64;
/// Enough for `max_folders` long paths; a record that has grown past it is read that far.
constexpr std::size_t max_record_bytes = 256 * 1024;

std::mutex record_mutex;
fs::path record_path;

fs::path kept_record() {
  const std::scoped_lock lock(record_mutex);
  return record_path;
}

/// The record, open and locked against other threads and processes for as long as it lives.
/// Paths are separated by NUL, the one byte that no path holds.
class Record {
 public:
  explicit Record(const fs::path& path)
      : file_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
    // A file system that cannot lock still gets its record, only without the guard.
    if (file_) TEMP_FAILURE_RETRY(::flock(file_.number(), LOCK_EX));
  }

  explicit operator bool() const { return static_cast<bool>(file_); }

  std::vector<fs::path> read() const {
    struct stat info {};
    if (::fstat(file_.number(), &info) != 0) return {};
    std::string bytes(std::min(static_cast<std::size_t>(info.st_size), max_record_bytes), '\0');
    const ssize_t count = ::pread(file_.number(), bytes.data(), bytes.size(), 0);
    bytes.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    std::vector<fs::path> folders;
    for (std::size_t start = 0; start < bytes.size();) {
      const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
      const fs::path folder = bytes.substr(start, end - start);
      // A write that was cut short may leave half a path, which is swept like any other.
      if (folder.is_absolute() && std::ranges::find(folders, folder) == folders.end()) {
        folders.push_back(folder);
      }
      start = end + 1;
    }
    return folders;
  }

  void write(const std::vector<fs::path>& folders) const {
    std::string bytes;
    for (const fs::path& folder : folders) bytes += folder.native() + '\0';
    if (::ftruncate(file_.number(), 0) == 0) {
      std::ignore = ::pwrite(file_.number(), bytes.data(), bytes.size(), 0);
    }
  }

 private:
  Descriptor file_;
};

}  // namespace

void keep_draft_folders_in(fs::path record) {
  const std::scoped_lock lock(record_mutex);
  record_path = std::move(record);
}

void note_draft_folder(const fs::path& folder) {
  const fs::path record_file = kept_record();
  std::error_code error;
  const fs::path noted = fs::absolute(folder, error).lexically_normal();
  if (record_file.empty() || error || noted == record_file.parent_path()) return;
  const Record record(record_file);
  if (!record) return;
  auto folders = record.read();
  if (std::ranges::find(folders, noted) != folders.end()) return;
  folders.push_back(noted);
  if (folders.size() > max_folders) folders.erase(folders.begin());
  record.write(folders);
}

std::vector<fs::path> noted_draft_folders() {
  const fs::path record_file = kept_record();
  if (record_file.empty()) return {};
  const Record record(record_file);
  return record ? record.read() : std::vector<fs::path>{};
}

void forget_draft_folders(const std::function<bool(const fs::path&)>& is_still_needed) {
  const fs::path record_file = kept_record();
  if (record_file.empty()) return;
  const Record record(record_file);
  if (!record) return;
  auto folders = record.read();
  if (std::erase_if(folders, std::not_fn(is_still_needed)) > 0) record.write(folders);
}

}  // namespace kivo
