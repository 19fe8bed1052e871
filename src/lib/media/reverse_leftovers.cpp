#include "lib/media/reverse_leftovers.h"

#include "utils/folders.h"

namespace kivo {
namespace {

constexpr std::string_view draft_prefix = ".";
/// Also what the work folder's name ends in, since it is named after the draft.
constexpr std::string_view draft_mark = ".partial";
constexpr std::string_view video_extension = ".mp4";

bool has_draft_name(const std::string& name, std::string_view ending) {
  return name.starts_with(draft_prefix) && name.ends_with(ending) &&
         name.size() > draft_prefix.size() + ending.size();
}

}  // namespace

fs::path reversal_draft(const fs::path& output_path) {
  return output_path.parent_path() / fmt::format("{}{}{}{}", draft_prefix,
                                                 output_path.stem().string(), draft_mark,
                                                 video_extension);
}

void remove_abandoned_reversals() {
  const auto data = app_data_dir();
  const auto temp = user_temp_dir();
  if (!data || !temp) return;
  const fs::path videos = *data / "reversed";
  const std::string ending = fmt::format("{}{}", draft_mark, video_extension);
  std::error_code error;
  for (fs::directory_iterator entry(videos, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename();
    if (has_draft_name(name, ending)) remove_if_abandoned(entry->path());
  }
  // A work folder whose video is still there belongs to a reversal that is still running.
  for (fs::directory_iterator entry(*temp, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename();
    std::error_code ignored;
    if (has_draft_name(name, draft_mark) && fs::is_directory(entry->symlink_status(ignored)) &&
        !path_exists(videos / (name + std::string(video_extension)))) {
      fs::remove_all(entry->path(), ignored);
    }
  }
}

}  // namespace kivo
