#include "auth/account_api.h"
#include "auth/session.h"
#include "lib/command_binding.h"
#include "lib/project/commands.h"
#include "update/check.h"
#include "update/install.h"

namespace kivo {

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
  };
  return table;
}

}  // namespace kivo
