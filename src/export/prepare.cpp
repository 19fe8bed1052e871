#include "export/prepare.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <system_error>
#include <thread>
#include <vector>

#include "export/export_checks.h"
#include "export/graph/openings.h"
#include "export/source_facts.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "utils/clock.h"
#include "utils/log.h"
#include "utils/text.h"

namespace kivo {
namespace {

/// Also keeps pipes and devices from ffprobe, which would wait on them with the slot locked.
Result<void> check_source(const std::string& path, const std::string& target) {
  if (leads_to_opener(path)) {
    return fail("Source file is not a regular file: {} is a different file for every program",
                path);
  }
  if (!path_exists(path)) return fail("Source file does not exist: {}", path);
  if (!is_plain_file(path)) return fail("Source file is not a regular file: {}", path);
  std::error_code ignored;
  if (fs::equivalent(path, target, ignored)) {
    return fail("The export would overwrite one of its source files: {}", path);
  }
  return {};
}

/// A font whose file is gone, or is no font, gives way to the default font, as it does in the
/// preview.
Result<std::string> locate_font(const std::string& stored_path) {
  auto file = resolve_font_file(stored_path);
  if (!file) return file;
  if (const auto usable = check_font_file(*file); !usable) {
    log_line("[Export] The default font draws in place of {}", usable.error());
    file = resolve_font_file(default_font_file);
  }
  return file;
}

/// A font whose tables cannot be read is set as the default font is.
FontMetrics metrics_of_font(const std::string& file) {
  const auto metrics = read_font_metrics(file);
  return metrics ? *metrics : ExportEnvironment{}.font_metrics(file);
}

/// Named by the time, but never like the file of a cancelled export that is about to be deleted.
fs::path unused_temp_file(const fs::path& folder, std::string_view stem, std::string_view suffix) {
  for (std::uint64_t stamp = now_ms();; ++stamp) {
    fs::path file = folder / fmt::format("{}_{}{}", stem, stamp, suffix);
    if (!path_exists(file)) return file;
  }
}

/// A file that ffprobe cannot read gets the default facts, since ffmpeg then fails on it and its
/// reason, such as "Invalid data found when processing input", is the one to show the user.
SourceFacts facts_or_defaults(const std::string& path) {
  auto facts = read_source_facts(path);
  if (facts) return *facts;
  log_line("[Export] Cannot probe {}, ffmpeg will say why: {}", path, trim(facts.error()));
  return {};
}

/// Each probe waits for an ffprobe of its own, which for a slideshow of hundreds of photos added
/// up to most of the wait before the export starts; so several run at once.
std::map<std::string, SourceFacts> read_all_source_facts(const std::vector<std::string>& paths) {
  std::vector<SourceFacts> facts(paths.size());
  std::atomic<std::size_t> next = 0;
  const auto probe_some = [&] {
    for (std::size_t i = next++; i < paths.size(); i = next++)
      facts[i] = facts_or_defaults(paths[i]);
  };
  const std::size_t threads =
      std::min<std::size_t>(paths.size(), std::max(1U, std::thread::hardware_concurrency()));
  const std::size_t helpers = threads > 0 ? threads - 1 : 0;
  {
    std::vector<std::jthread> workers;
    for (std::size_t k = 0; k < helpers; ++k) workers.emplace_back(probe_some);
    probe_some();
  }
  std::map<std::string, SourceFacts> sources;
  for (std::size_t i = 0; i < paths.size(); ++i) sources.emplace(paths[i], facts[i]);
  return sources;
}

}  // namespace

Result<PreparedExport> prepare_export(const KivoProject& project, const ExportConfig& config) {
  if (const auto exportable = check_exportable(project, config); !exportable) {
    return fail(exportable.error());
  }

  ExportEnvironment environment;
  std::vector<std::string> paths;
  for (const KivoAsset* asset : used_assets(project)) {
    const auto usable = check_source(asset->path, config.output_path);
    if (!usable) return fail(usable.error());
    if (std::ranges::find(paths, asset->path) == paths.end()) paths.push_back(asset->path);
  }
  std::vector<SourceVersion> versions = note_source_versions(paths);
  environment.sources = read_all_source_facts(paths);
  const auto folder = run_temp_dir();
  if (!folder) return fail(folder.error());
  environment.locate_font = locate_font;
  environment.font_metrics = metrics_of_font;
  if (const auto font = installed_subtitle_font()) {
    environment.subtitle_font = *font;
    environment.subtitle_metrics = metrics_of_font(font->file);
    environment.subtitle_advances = read_font_advances(font->file).value_or(FontAdvances{});
  }
  environment.subtitle_path = unused_temp_file(*folder, "temp_subtitles", ".ass");

  auto graph = build_export_filter_graph(project, config, environment);
  if (!graph) return fail(graph.error());
  for (const std::string& line : graph->log) log_line(line);

  if (graph->subtitles) {
    const auto written = replace_file(environment.subtitle_path, *graph->subtitles);
    if (!written) return fail("Failed to write temp srt: {}", written.error());
  }
  fs::path script = unused_temp_file(*folder, "filter_script", ".txt");
  if (const auto written = replace_file(script, graph->graph); !written) {
    return fail(written.error());
  }
  return PreparedExport{std::move(*graph), std::move(script), std::move(versions)};
}

}  // namespace kivo
