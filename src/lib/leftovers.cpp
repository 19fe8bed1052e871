#include "lib/leftovers.h"

#include <regex>

#include "lib/library/works_index.h"
#include "lib/media/reverse_leftovers.h"
#include "lib/media/thumbnail.h"
#include "platform/draft_folders.h"
#include "utils/folders.h"

namespace kivo {
namespace {

/// Where saves may have been cut short: the data folder, beside the listed works, among the
/// temporary files and wherever a draft has been made since the last start.
std::vector<fs::path> draft_folders() {
  std::vector<fs::path> folders = noted_draft_folders();
  if (const auto data = app_data_dir()) {
    for (const char* folder : {".", "Projects", "covers", "fonts"})
      folders.push_back(*data / folder);
  }
  if (const auto works = load_works_index()) {
    for (const WorkItem& work : *works) {
      folders.push_back(fs::path(work.project_path).parent_path());
    }
  }
  if (const auto temp = user_temp_dir()) folders.push_back(*temp);
  return folders;
}

/// Earlier versions put thumbnails, filmstrips and the export's scripts straight into the temporary
/// folder, where nothing tells whether a run still shows them; what nothing has changed for a day
/// is taken for over.
void remove_earlier_temporary_files() {
  const auto temp = user_temp_dir();
  if (!temp) return;
  static const std::regex files(
      R"(.+_[0-9]+\.png|filter_script_[0-9]+\.txt|temp_subtitles_[0-9]+\.srt)");
  static const std::regex folders(R"(.+_filmstrip_[0-9]+)");
  const auto day_before = fs::file_time_type::clock::now() - std::chrono::days(1);
  std::error_code error;
  for (fs::directory_iterator entry(*temp, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code ignored;
    const fs::file_status status = entry->symlink_status(ignored);
    const std::string name = entry->path().filename();
    const bool is_earlier = (fs::is_regular_file(status) && std::regex_match(name, files)) ||
                            (fs::is_directory(status) && std::regex_match(name, folders));
    if (is_earlier && fs::last_write_time(entry->path(), ignored) < day_before && !ignored) {
      fs::remove_all(entry->path(), ignored);
    }
  }
}

}  // namespace

void keep_draft_folders_in_data_folder() {
  if (const auto data = app_data_dir()) keep_draft_folders_in(*data / "draft-folders");
}

void remove_leftovers() {
  for (const fs::path& folder : draft_folders()) remove_abandoned_drafts(folder);
  forget_draft_folders(holds_drafts);
  remove_abandoned_run_folders();
  remove_abandoned_reversals();
  remove_earlier_temporary_files();
  remove_unused_thumbnails();
}

}  // namespace kivo
