#include "utils/folders.h"

#include <array>
#include <cstdlib>

#include "config/app.h"
#include "utils/text.h"

namespace kivo {
namespace {

struct DataBase {
  const char* variable;
  const char* below;
};

constexpr std::array<DataBase, 5> data_bases{{
    {"LOCALAPPDATA", ""},
    {"APPDATA", ""},
    {"USERPROFILE", "AppData/Local"},
    {"XDG_DATA_HOME", ""},
    {"HOME", ".local/share"},
}};

Result<fs::path> data_base_dir() {
  for (const auto& [variable, below] : data_bases) {
    const char* value = std::getenv(variable);
    // An empty value would scatter the user's data over whatever the working folder is.
    if (value != nullptr && *value != '\0' && is_valid_utf8(value)) return fs::path(value) / below;
  }
  return fail("Failed to resolve LOCALAPPDATA or APPDATA");
}

Result<fs::path> data_file(std::string_view name) {
  return app_data_dir().map([&](const fs::path& folder) { return folder / name; });
}

}  // namespace

Result<fs::path> app_dir() {
  const auto program = executable_path();
  if (!program) return fail("Failed to get current exe path: {}", program.error());
  if (!program->has_parent_path()) return fail("Failed to resolve app directory");
  return program->parent_path();
}

Result<fs::path> app_data_dir() {
  const auto base = data_base_dir();
  if (!base) return fail(base.error());
  fs::path folder = *base / config::package_name;
  if (const auto created = create_folders(folder); !created) {
    return fail("Failed to create app data dir: {}", created.error());
  }
  return folder;
}

Result<fs::path> data_subfolder(std::string_view name) {
  auto folder = data_file(name);
  if (!folder) return folder;
  if (const auto created = create_folders(*folder); !created) {
    return fail("Failed to create {} dir: {}", name, created.error());
  }
  return folder;
}

Result<fs::path> works_index_path() {
  return data_file("works-index.json");
}

Result<fs::path> imported_fonts_path() {
  return data_file("imported-fonts.json");
}

Result<fs::path> local_library_path() {
  return data_file("local-library.json");
}

Result<fs::path> session_path() {
  return data_file("account-session.json");
}

}  // namespace kivo
