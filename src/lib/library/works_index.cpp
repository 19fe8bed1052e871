/*
 * Loads and saves the list of works through one shared list file and sorts it by change time.
 * Neither the load nor the save here calls the sort.
 */
#include "lib/library/works_index.h"

#include <algorithm>

#include "lib/library/list_file.h"
#include "utils/folders.h"

namespace kivo {
namespace {

constexpr ListFile<WorkItem> index_file{works_index_path, "works index", "works index"};

}  // namespace

Result<std::vector<WorkItem>> load_works_index() {
  return index_file.load();
}

Result<void> save_works_index(const std::vector<WorkItem>& works) {
  return index_file.save(works);
}

void sort_work_items(std::vector<WorkItem>& works) {
  std::ranges::stable_sort(works, std::greater(), &WorkItem::updated_at_ms);
}

}  // namespace kivo
