/*
 * Creates, reads, writes and names project files. Opening and saving keep to the same size limit,
 * so what was saved can be opened again. Both path suggestions go through one helper that builds
 * the file name and neither creates the file: the default one lies in the working folder and ends
 * in the current time, the managed one lies in the data folder and ends in the project's id.
 */
#include "lib/project/commands.h"

#include "utils/clock.h"
#include "utils/folders.h"
#include "utils/text.h"
#include "utils/text_file.h"

namespace kivo {
namespace {

constexpr std::string_view untitled_project = "Untitled Project";
constexpr std::uintmax_t max_project_bytes = 50'000'000;

KivoTrack make_default_track(std::string id, std::string kind, std::string name) {
  return {.id = std::move(id), .kind = std::move(kind), .name = std::move(name)};
}

std::string project_file_path(const fs::path& folder, std::string_view name,
                              std::string_view suffix) {
  // The name "Demo" with the suffix "42" asks for "Demo-42.kivo.json".
  const std::string file_name = fit_file_name(name, fmt::format("-{}.kivo.json", suffix));
  return to_valid_utf8((folder / file_name).string());
}

// Covers both ranges of control characters besides the reserved signs. The slash is among those,
// so a sanitized name cannot reach into another folder.
bool is_forbidden_in_file_names(char32_t c) {
  constexpr std::u32string_view reserved = UR"("*/:<>?\|)";
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || reserved.find(c) != std::u32string_view::npos;
}

}  // namespace

KivoProject project_new_default() {
  // Read once, so that the id and both times of a new project agree.
  const std::uint64_t now = now_ms();
  return {
      .version = 1,
      .project_id = fmt::format("proj-{}", now),
      .name = std::string(untitled_project),
      .canvas_ratio = "16:9",
      .fps = 30,
      .created_at_ms = now,
      .updated_at_ms = now,
      .timeline = {{
          make_default_track("track-video", "video", "Main Video"),
          make_default_track("track-pip-1", "pip", "Picture in Picture 1"),
          make_default_track("track-text-1", "text", "Text 1"),
          make_default_track("track-music-1", "music", "Music 1"),
          make_default_track("track-voice-1", "voice", "Voiceover 1"),
          make_default_track("track-subtitle-1", "subtitle", "Subtitle 1"),
      }},
  };
}

Result<void> check_project_size(std::uintmax_t bytes) {
  // The limit itself still passes. A megabyte is a million bytes here, so 52,340,000 bytes are
  // refused as "52.3 MB".
  if (bytes <= max_project_bytes) return {};
  return fail("The project is too large to open: {:.1f} MB, where a project may have at most {} MB",
              static_cast<double>(bytes) / 1e6, max_project_bytes / 1'000'000);
}

Result<std::string> project_open(std::string_view path) {
  // The size is checked before anything is read into memory. Where the path is no plain file or
  // its size is unknown, the answer is left to read_text_file.
  if (const auto size = is_plain_file(path) ? size_in_bytes(path) : std::nullopt) {
    if (auto fits = check_project_size(*size); !fits) return fail(fits.error());
  }
  return read_text_file(path);
}

Result<void> project_save_as(std::string_view path, std::string_view project_json) {
  // A file that could not be opened again would pass for saved work.
  if (project_json.size() > max_project_bytes) {
    return fail(
        "The project is too large to save: {:.1f} MB, where a project may have at most {} MB",
        static_cast<double>(project_json.size()) / 1e6, max_project_bytes / 1'000'000);
  }
  // The folder must exist first, because replace_file makes its draft beside the target. A bare
  // file name has an empty parent, which create_folders accepts as nothing to do.
  if (auto created = create_folders(fs::path(path).parent_path()); !created) return created;
  // The text goes to a draft that is then renamed over the target, so a write that fails leaves
  // the old project as it was.
  return replace_file(path, project_json);
}

Result<std::string> project_suggest_default_path(std::string_view project_name) {
  const auto folder = working_dir();
  if (!folder) return fail(folder.error());
  const std::string_view name = trim(project_name);
  // A name of nothing but blanks is empty after trimming and becomes the untitled one.
  return project_file_path(*folder, name.empty() ? untitled_project : name,
                           std::to_string(now_ms()));
}

Result<std::string> project_suggest_managed_path(std::string_view project_name,
                                                 std::string_view project_id) {
  const auto folder = data_subfolder("Projects");
  if (!folder) return fail(folder.error());
  return project_file_path(*folder, sanitize_file_name(project_name),
                           sanitize_file_name(project_id));
}

std::string sanitize_file_name(std::string_view text) {
  std::string name;
  for (const Character& character : characters(trim(text))) {
    name += is_forbidden_in_file_names(character.code_point) ? "_" : character.bytes;
  }
  // Dots are cut from both ends, after the replacement: "..My/Cut?.." becomes "..My_Cut_.." and
  // then "My_Cut_". Text that is blank or only dots has nothing left and gets the untitled name.
  const std::size_t first = name.find_first_not_of('.');
  if (first == std::string::npos) return std::string(untitled_project);
  return name.substr(first, name.find_last_not_of('.') - first + 1);
}

}  // namespace kivo
