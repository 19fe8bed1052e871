#pragma once

#include <string_view>
#include <vector>

#include "json/read.h"
#include "json/write.h"
#include "utils/text_file.h"

namespace kivo {

/// One JSON array in the data folder, read whole and replaced whole. A file that cannot be loaded
/// is reported and left as it is, for its owner to repair.
template <class Item>
struct ListFile {
  Result<fs::path> (*locate)();
  /// What the error texts call the list, and the file when it cannot be read.
  std::string_view list_name;
  std::string_view file_name;

  Result<std::vector<Item>> load() const {
    const auto path = locate();
    if (!path) return fail(path.error());
    if (!path_exists(*path)) return std::vector<Item>();
    const auto text = read_text_file(*path);
    if (!text) return fail("Failed to read {}: {}", file_name, text.error());
    auto items = json::read<std::vector<Item>>(*text);
    if (!items) return fail("Failed to parse {}: {}", list_name, items.error());
    return items;
  }

  Result<void> save(const std::vector<Item>& items) const {
    const auto path = locate();
    if (!path) return fail(path.error());
    const auto saved = replace_file(*path, json::write_pretty(items));
    if (!saved) return fail("Failed to save {}: {}", list_name, saved.error());
    return {};
  }
};

}  // namespace kivo
