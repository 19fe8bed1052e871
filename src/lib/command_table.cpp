/*
 * Lists what the page can call, binding each name to a plain C++ function. `command` wraps the
 * function so that its parameter types decide how the JSON arguments are read and its result is
 * written back as JSON. The keys follow the order of the parameters, leaving out those taken as
 * non-const references, which come from `CommandContext`. A sync row holds the event-loop thread
 * until its body returns. An async row may overlap with itself and with the others, so a body that
 * rewrites shared state needs a lock, as the local library has.
 */
#include "auth/account_api.h"
#include "auth/session.h"
#include "export/commands.h"
#include "lib/command_binding.h"
#include "lib/library/imported_fonts.h"
#include "lib/library/local_library.h"
#include "lib/library/works.h"
#include "lib/media/audio.h"
#include "lib/media/filmstrip.h"
#include "lib/media/preview_copy.h"
#include "lib/media/probe.h"
#include "lib/media/reverse.h"
#include "lib/media/thumbnail.h"
#include "lib/project/commands.h"
#include "update/check.h"
#include "update/install.h"

namespace kivo {

// The compiler checks only how many keys a row has, not their order or spelling. In
// `works_upsert_from_project` the first two parameters are both strings, so swapping "projectJson"
// and "projectPath" would still build, and the path would then be parsed as the project. A key may
// be absent from a call only where the parameter is optional, as "coverPath" is; elsewhere the
// call fails before the body runs.
std::span<const Command> command_table() {
  using enum CommandMode;
  // Name, mode, body, then the keys of the body's arguments in order.
  static const std::vector<Command> table{
      // Project files
      command("project_new_default", sync, project_new_default),
      command("project_open", sync, project_open, "path"),
      command("project_save_as", sync, project_save_as, "path", "projectJson"),
      command("project_suggest_default_path", sync, project_suggest_default_path, "projectName"),
      command("project_suggest_managed_path", sync, project_suggest_managed_path, "projectName",
              "projectId"),
      // Media tools, off the window's thread while the tools run
      command("probe_media", async, probe_media, "path"),
      command("ffprobe_version", async, ffprobe_version),
      command("ffmpeg_extract_thumbnail", async, ffmpeg_extract_thumbnail, "inputPath"),
      command("ffmpeg_extract_filmstrip_frames", async, ffmpeg_extract_filmstrip_frames,
              "inputPath", "frameCount"),
      command("ffmpeg_extract_audio", async, ffmpeg_extract_audio, "inputPath", "outputDir"),
      command("ffmpeg_reverse_video", async, ffmpeg_reverse_video, "inputPath"),
      command("reversal_running", sync, reversal_running),
      command("ffmpeg_make_preview_copy", async, ffmpeg_make_preview_copy, "inputPath"),
      // Works, library and fonts
      command("works_load", sync, works_load),
      command("works_upsert_from_project", sync, works_upsert_from_project, "projectJson",
              "projectPath", "coverPath"),
      command("works_save_cover", sync, works_save_cover, "projectId", "dataUrl"),
      command("works_remove", sync, works_remove, "projectId"),
      command("works_delete_project", sync, works_delete_project, "projectId"),
      command("works_reveal_in_folder", sync, works_reveal_in_folder, "path"),
      command("local_library_load", sync, local_library_load),
      command("local_library_add", async, local_library_add, "paths"),
      command("local_library_remove", sync, local_library_remove, "ids"),
      command("list_imported_fonts", sync, list_imported_fonts),
      command("import_font_file", sync, import_font_file, "sourcePath"),
      command("delete_imported_font", sync, delete_imported_font, "fontId"),
      // Account, feedback and updates
      command("auth_load_session", sync, auth_load_session),
      command("auth_save_session", sync, auth_save_session, "token", "userInfo"),
      command("auth_clear_session", sync, auth_clear_session),
      command("auth_get_web_login_url", async, auth_get_web_login_url),
      command("auth_poll_token", async, auth_poll_token, "clientNonce"),
      command("auth_check_login", async, auth_check_login, "token"),
      command("auth_get_user_info", async, auth_get_user_info, "token"),
      command("auth_logout", async, auth_logout, "token"),
      command("feedback_get_url", async, feedback_get_url, "softNumber"),
      command("update_check", async, update_check),
      command("update_start_install", sync, update_start_install, "downloadUrl", "packageHash"),
      // Export
      command("export_video", async, export_video, "project", "config"),
      command("export_cancel", sync, export_cancel),
      command("export_status", sync, export_status),
  };
  // The span refers to the static vector, which is built on the first call and not changed
  // afterwards. Running async tasks keep references to its rows, so the rows must stay where they
  // are.
  return table;
}

}  // namespace kivo
