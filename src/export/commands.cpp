#include "export/commands.h"

#include <utility>

#include "export/ffmpeg_command.h"
#include "export/monitor.h"
#include "export/prepare.h"
#include "utils/log.h"
#include "utils/tools.h"

namespace kivo {

Result<void> export_video(AppHandle& app, ExportState& state, const KivoProject& project,
                          const ExportConfig& config) {
  // Held over the whole start, so that a cancel arriving meanwhile finds the process.
  ExportState::Slot slot(state);
  if (auto intact = slot.check_intact(); !intact) return intact;
  if (slot.is_busy()) return fail("Export already in progress");

  const auto prepared = prepare_export(project, config);
  if (!prepared) return fail(prepared.error());
  auto command = resolve_tool("ffmpeg");
  if (!command) return fail(command.error());
  command->args = export_arguments(prepared->graph, config, prepared->script);
  log_line("FFmpeg Command: {}", quoted_command(*command));

  command->args.insert(command->args.end(), {"-progress", "pipe:2"});
  command->keeps_freed_memory = true;
  auto child = ChildProcess::spawn(*command);
  if (!child) return fail("Failed to start ffmpeg: {}", child.error());

  MonitoredExport running{child->take_stderr(), prepared->graph.total_seconds, prepared->script};
  ExportState::Monitor monitor([&app, &state, running = std::move(running)](auto id) {
    monitor_export_progress(app, state, id, running);
  });
  return slot.fill(std::move(*child), std::move(monitor));
}

Result<void> export_cancel(AppHandle& app, ExportState& state) {
  ExportState::Slot slot(state);
  if (auto intact = slot.check_intact(); !intact) return intact;
  if (const auto child = slot.take()) {
    child->kill();
    child->wait();
    app.emit("export-cancelled");
  }
  return {};
}

}  // namespace kivo
