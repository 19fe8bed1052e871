#include "lib/command_binding.h"
#include "lib/project/commands.h"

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
  };
  return table;
}

}  // namespace kivo
