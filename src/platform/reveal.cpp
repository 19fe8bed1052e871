#include "platform/reveal.h"

#include "platform/process.h"
#include "platform/system_error.h"

namespace kivo {
namespace {

/// Escapes commas too, at which dbus-send would split its list.
std::string file_uri(const fs::path& path) {
  constexpr std::string_view plain =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/-._~";
  std::string uri = "file://";
  for (const char c : path.native()) {
    const bool as_it_is = plain.find(c) != std::string_view::npos;
    uri += as_it_is ? std::string{c} : fmt::format("%{:02X}", static_cast<unsigned char>(c));
  }
  return uri;
}

bool select_in_file_manager(const fs::path& path) {
  const auto output = run_process(
      {"dbus-send",
       {"--session", "--print-reply", "--reply-timeout=500", "--dest=org.freedesktop.FileManager1",
        "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
        "array:string:" + file_uri(path), "string:"}});
  if (!output) return false;
  // A desktop without the service says so at once; silence is a file manager that is starting.
  return output->status.success() ||
         output->err.find("org.freedesktop.DBus.Error.NoReply") != std::string::npos;
}

}  // namespace

Result<void> reveal_in_file_manager(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return fail(system_error_text(error));
  if (path_exists(absolute) && select_in_file_manager(absolute)) return {};
  // With the closing slash it can only be a folder, never a document or a launcher to run.
  return start_detached({"xdg-open", {absolute.parent_path() / ""}});
}

}  // namespace kivo
