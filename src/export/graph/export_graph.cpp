#include "export/graph/export_graph.h"

#include <algorithm>

#include <fmt/format.h>

#include "export/graph/audio_chain.h"
#include "export/graph/clip_plan.h"
#include "export/graph/filter_text.h"
#include "export/graph/graph_draft.h"
#include "export/graph/subtitles.h"
#include "export/graph/text_layer.h"
#include "export/graph/video_layer.h"

namespace kivo {
namespace {

constexpr double empty_project_seconds = 10;

double export_length_seconds(const KivoProject& project) {
  const std::uint64_t length_ms = project_duration_ms(project);
  return length_ms == 0 ? empty_project_seconds : to_seconds(length_ms);
}

}  // namespace

Result<ExportGraph> build_export_filter_graph(const KivoProject& project,
                                              const ExportConfig& config,
                                              const ExportEnvironment& environment) {
  auto plan = plan_clips(project, environment);
  if (!plan) return fail(plan.error());

  const Canvas canvas{static_cast<double>(config.width), static_cast<double>(config.height),
                      config.fps, export_length_seconds(project)};
  GraphDraft draft;
  draft.add("color=s={}x{}:r={}:d={:.3f}[{}]", config.width, config.height,
            shortest_decimal(config.fps), canvas.total_seconds, draft.base_label);

  const ChannelMix mix = choose_channel_mix(plan->clips);
  std::vector<SubtitleCue> cues;
  for (const PlannedClip& planned : plan->clips) {
    switch (planned.picture) {
      case PictureKind::none: break;
      case PictureKind::main_video:
      case PictureKind::picture_in_picture: build_video_layer(planned, canvas, draft); break;
      case PictureKind::text: {
        auto added = build_text_clip_layers(planned, canvas, environment, draft);
        if (!added) return fail(added.error());
        break;
      }
      case PictureKind::subtitle: collect_cues(*planned.clip, cues); break;
    }
    build_clip_audio_chain(planned, mix, draft);
  }

  ExportGraph result;
  if (!cues.empty()) {
    result.subtitles = format_srt(std::move(cues));
    burn_in_subtitles(environment.subtitle_path, draft);
  }
  draft.add("[{}]format=yuv420p[v_out]", draft.base_label);
  result.has_audio = !draft.audio_labels.empty();
  if (result.has_audio) {
    draft.add("{}amix=inputs={}:normalize=0[a_out]", fmt::join(draft.audio_labels, ""),
              draft.audio_labels.size());
  }

  result.inputs = std::move(plan->inputs);
  result.graph = fmt::format("{}", fmt::join(draft.statements, ";"));
  result.total_seconds = canvas.total_seconds;
  result.log = std::move(draft.log);
  return result;
}

}  // namespace kivo
