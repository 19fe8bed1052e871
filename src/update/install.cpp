#include "update/install.h"

#include "platform/process.h"
#include "utils/folders.h"
#include "utils/text.h"

namespace kivo {
namespace {

Result<std::string> program_file_name() {
  const auto program = executable_path();
  if (!program) return fail("Failed to get current exe path: {}", program.error());
  std::string name = program->filename();
  if (name.empty() || !is_valid_utf8(name)) return fail("Failed to resolve current exe name");
  return name;
}

}  // namespace

Result<fs::path> find_updater(const fs::path& program_dir) {
  for (const fs::path& folder :
       {program_dir, program_dir / "resources", program_dir.parent_path()}) {
    if (fs::path updater = folder / "updater"; is_executable_file(updater)) return updater;
  }
  return fail("updater.exe was not found beside the app");
}

Result<void> update_start_install(AppHandle& app, const std::string& download_url,
                                  const std::optional<std::string>& package_hash) {
  if (trim(download_url).empty()) return fail("download_url is required");
  const auto folder = app_dir();
  if (!folder) return fail(folder.error());
  const auto updater = find_updater(*folder);
  if (!updater) return fail(updater.error());
  const auto file_name = program_file_name();
  if (!file_name) return fail(file_name.error());
  if (!is_valid_utf8(folder->native())) {
    return fail("Path contains unsupported characters: {}", to_valid_utf8(folder->native()));
  }

  const auto started =
      start_detached({*updater,
                      {"--url", download_url, "--hash", package_hash.value_or(""), "--dir", *folder,
                       "--exe", *file_name, "--pid", std::to_string(current_process_id())}});
  if (!started) return fail("Failed to launch updater.exe: {}", started.error());
  app.request_exit(0);
  return {};
}

}  // namespace kivo
