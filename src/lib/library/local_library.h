#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record.h"
#include "platform/result.h"

// Media that the user keeps at hand across projects. The library holds paths only: it never
// copies or deletes a file.

namespace kivo {

struct LocalLibraryItem {
  std::string id;
  std::string path;
  /// "image", "video" or "audio"; none when the probe could not tell.
  std::optional<std::string> kind;
  std::optional<std::uint64_t> added_at_ms;
  std::optional<bool> missing;

  static constexpr auto json_record() {
    using R = LocalLibraryItem;
    return json::record("LocalLibraryItem", json::field("id", &R::id),
                        json::field("path", &R::path), json::field("kind", &R::kind),
                        json::field("added_at_ms", &R::added_at_ms),
                        json::field("missing", &R::missing));
  }
};

/// The whole library, with `missing` checked afresh.
Result<std::vector<LocalLibraryItem>> local_library_load();

/// Answers only the new entries: a path that is listed already is skipped.
Result<std::vector<LocalLibraryItem>> local_library_add(const std::vector<std::string>& paths);

/// Answers what remains.
Result<std::vector<LocalLibraryItem>> local_library_remove(const std::vector<std::string>& ids);

}  // namespace kivo
