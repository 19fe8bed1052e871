#include "lib/leftovers.h"

#include "lib/library/works_index.h"
#include "lib/media/reverse_leftovers.h"
#include "utils/folders.h"

namespace kivo {

void remove_leftovers() {
  if (const auto data = app_data_dir()) {
    for (const char* folder : {".", "Projects", "covers", "fonts"}) {
      remove_abandoned_drafts(*data / folder);
    }
  }
  if (const auto works = load_works_index()) {
    for (const WorkItem& work : *works) {
      remove_abandoned_drafts(fs::path(work.project_path).parent_path());
    }
  }
  if (const auto temp = user_temp_dir()) remove_abandoned_drafts(*temp);
  remove_abandoned_reversals();
}

}  // namespace kivo
