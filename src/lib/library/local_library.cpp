#include "lib/library/local_library.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "lib/library/list_file.h"
#include "lib/media/probe.h"
#include "utils/clock.h"
#include "utils/folders.h"

namespace kivo {
namespace {

constexpr ListFile<LocalLibraryItem> library_file{local_library_path, "local library",
                                                  "local library file"};

/// Adding probes off the window's thread, so an addition and a removal may overlap.
std::mutex library_mutex;

std::optional<std::string> probe_kind(std::string_view path) {
  const auto info = probe_media(path);
  if (!info) return std::nullopt;
  if (info->is_image) return "image";
  if (info->video) return "video";
  if (info->audio) return "audio";
  return std::nullopt;
}

/// The clock's number, or the next one that no entry has: two additions within one millisecond,
/// or one that follows an addition of several entries, would otherwise repeat an id. `number`
/// moves past the one taken.
std::string unused_id(const std::vector<LocalLibraryItem>& library, std::uint64_t& number) {
  for (;; ++number) {
    std::string id = fmt::format("local-{}", number);
    if (std::ranges::count(library, id, &LocalLibraryItem::id) == 0) {
      ++number;
      return id;
    }
  }
}

}  // namespace

Result<std::vector<LocalLibraryItem>> local_library_load() {
  auto library = library_file.load();
  if (!library) return library;
  for (LocalLibraryItem& item : *library) item.missing = !path_exists(item.path);
  return library;
}

Result<std::vector<LocalLibraryItem>> local_library_add(const std::vector<std::string>& paths) {
  // Probed before the list is read and rewritten, since a probe may take a while and a removal
  // may come meanwhile; the lock keeps the two from losing each other's change.
  std::vector<std::pair<std::string, std::optional<std::string>>> probed;
  for (const std::string& path : paths) {
    if (std::ranges::count(probed, path, &decltype(probed)::value_type::first) == 0) {
      probed.emplace_back(path, probe_kind(path));
    }
  }
  const std::scoped_lock lock(library_mutex);
  auto library = local_library_load();
  if (!library) return library;
  const std::uint64_t now = now_ms();
  std::uint64_t number = now;
  std::vector<LocalLibraryItem> added;
  for (auto& [path, kind] : probed) {
    if (std::ranges::count(*library, path, &LocalLibraryItem::path) > 0) continue;
    added.push_back({.id = unused_id(*library, number),
                     .path = path,
                     .kind = std::move(kind),
                     .added_at_ms = now,
                     .missing = false});
    library->push_back(added.back());
  }
  if (const auto saved = library_file.save(*library); !saved) return fail(saved.error());
  return added;
}

Result<std::vector<LocalLibraryItem>> local_library_remove(const std::vector<std::string>& ids) {
  const std::scoped_lock lock(library_mutex);
  auto library = local_library_load();
  if (!library) return library;
  std::erase_if(*library,
                [&](const LocalLibraryItem& item) { return std::ranges::count(ids, item.id) > 0; });
  if (const auto saved = library_file.save(*library); !saved) return fail(saved.error());
  return library;
}

}  // namespace kivo
