#include "export/commands.h"

#include <cmath>
#include <utility>

#include "export/ffmpeg_command.h"
#include "export/graph/frame_grid.h"
#include "export/monitor.h"
#include "export/prepare.h"
#include "utils/log.h"
#include "utils/tool_lookup.h"
#include "utils/tool_run.h"

namespace kivo {

namespace {

/// ffmpeg tells the format by the name's extension; one longer than any format's would only
/// make the draft's name too long.
std::string draft_extension(const std::string& target) {
  constexpr std::size_t longest = 16;
  std::string extension = fs::path(target).extension();
  return extension.size() <= longest ? extension : "";
}

}  // namespace

Result<void> export_video(AppHandle& app, ExportState& state, const KivoProject& project,
                          const ExportConfig& config) {
  // Held over the whole start, so that a cancel arriving meanwhile finds the process.
  ExportState::Slot slot(state);
  if (auto intact = slot.check_intact(); !intact) return intact;
  if (slot.is_busy()) return fail("Export already in progress");

  // Until ffmpeg has succeeded, a file that the export replaces stays as it was.
  auto output = Draft::beside(config.output_path, draft_extension(config.output_path));
  if (!output) return fail("Cannot write {}: {}", config.output_path, output.error());
  const auto prepared = prepare_export(project, config);
  if (!prepared) return fail(prepared.error());
  auto command = resolve_tool("ffmpeg");
  if (!command) return fail(command.error());
  command->args = export_arguments(prepared->graph, config, output->path(), prepared->script);
  log_line("FFmpeg Command: {}", quoted_command(*command));

  // Its verbose level also says when the last frame has gone to the encoder.
  command->args.insert(command->args.end(), {"-progress", "pipe:2", "-v", "verbose"});
  command->keeps_freed_memory = true;
  auto child = ChildProcess::spawn(*command);
  if (!child) return fail("Failed to start ffmpeg: {}", child.error());

  const double total_seconds = prepared->graph.total_seconds;
  const auto total_ms = static_cast<std::uint64_t>(std::llround(total_seconds * 1000));
  MonitoredExport running{child->take_stderr(), total_seconds,      frame_at(total_ms, config.fps),
                          prepared->script,     config.output_path, prepared->sources};
  ExportState::Monitor monitor([&app, &state, running = std::move(running)](auto id) {
    monitor_export_progress(app, state, id, running);
  });
  return slot.fill({std::move(*child), std::move(*output)}, std::move(monitor));
}

Result<void> export_cancel(AppHandle& app, ExportState& state) {
  ExportState::Slot slot(state);
  if (auto intact = slot.check_intact(); !intact) return intact;
  if (auto running = slot.take()) {
    running->ffmpeg.kill();
    running->ffmpeg.wait();
    // The draft goes before the page hears of the cancel.
    running.reset();
    app.emit("export-cancelled");
  }
  return {};
}

Result<ExportStatus> export_status(ExportState& state) {
  const ExportState::Slot slot(state);
  if (auto intact = slot.check_intact(); !intact) return fail(intact.error());
  return slot.status();
}

}  // namespace kivo
