#include "export/graph/audio_chain.h"

#include <cstdint>
#include <set>

#include "export/graph/audio_presets.h"
#include "export/graph/filter_text.h"

namespace kivo {
namespace {

void add_delay(std::uint64_t start_ms, std::uint32_t channels, ChannelMix mix,
               ClipFilters& filters) {
  // FFmpeg's own upmix is 3 dB quieter than the preview, which copies mono to both sides.
  if (mix == ChannelMix::stereo && channels == 1) filters.add("pan=stereo|c0=c0|c1=c0");
  if (mix == ChannelMix::stereo && channels > 2) filters.add("aformat=channel_layouts=stereo");

  const bool surround = mix == ChannelMix::as_recorded && channels > 2;
  filters.add("adelay={0}|{0}{1}", start_ms, surround ? ":all=1" : "");
}

/// These follow the delay, so the fades are placed in timeline time.
void audio_effect_filters(const AudioAdjustments& settings, const PlannedClip& planned,
                          ClipFilters& filters) {
  if (differs(settings.volume, 100)) {
    filters.add("volume={:.3f}", settings.volume / 100);
    filters.log("Adding volume filter: {:.3f}", settings.volume / 100);
  }

  const auto add_fade = [&](std::string_view direction, double start, double length) {
    filters.add("afade=t={}:st={:.3f}:d={:.3f}", direction, start, length);
    filters.log("Adding fade {} filter: {:.3f}s at {:.3f}s", direction, length, start);
  };
  if (settings.fade_in > 0) add_fade("in", planned.start_seconds, settings.fade_in);
  const double fade_out_start = planned.end_seconds - settings.fade_out;
  if (settings.fade_out > 0 && fade_out_start > planned.start_seconds) {
    add_fade("out", fade_out_start, settings.fade_out);
  }

  const auto add_preset = [&](std::string_view effect, const std::string& name, auto filter_for) {
    const auto filter = filter_for(name);
    if (!filter) return;
    filters.add("{}", *filter);
    filters.log("Adding {} filter: {}", effect, name);
  };
  add_preset("noise reduction", settings.noise_reduction, noise_reduction_filter);
  add_preset("equalizer", settings.equalizer, equalizer_filter);
  add_preset("reverb", settings.reverb, reverb_filter);
}

}  // namespace

ChannelMix choose_channel_mix(const std::vector<PlannedClip>& clips) {
  std::set<std::uint32_t> counts;
  for (const PlannedClip& planned : clips) {
    if (planned.sound) counts.insert(planned.sound->facts.channels);
  }
  return counts.size() > 1 ? ChannelMix::stereo : ChannelMix::as_recorded;
}

std::string atempo_chain(double speed) {
  std::string chain;
  while (speed > 2) {
    chain += ",atempo=2.0";
    speed /= 2;
  }
  while (speed < 0.5) {
    chain += ",atempo=0.5";
    speed *= 2;
  }
  if (differs(speed, 1)) chain += fmt::format(",atempo={:.3f}", speed);
  return chain;
}

void build_clip_audio_chain(const PlannedClip& planned, ChannelMix mix, GraphDraft& draft) {
  if (!planned.sound) return;
  const KivoClip& clip = *planned.clip;
  const SourceCut& cut = *planned.sound;

  ClipFilters filters(clip.id, draft);
  filters.add("atrim=start={:.3f}:end={:.3f}", cut.start_seconds, cut.end_seconds);
  filters.add("aresample=48000,asetpts=PTS-STARTPTS{}", atempo_chain(cut.speed));
  add_delay(clip.start_ms, cut.facts.channels, mix, filters);
  if (clip.audio_adjustments) audio_effect_filters(*clip.audio_adjustments, planned, filters);

  std::string label = fmt::format("[a_tmp_{}]", planned.name);
  draft.add("[{}:a]{}{}", cut.input, filters.chain(), label);
  draft.audio_labels.push_back(std::move(label));
}

}  // namespace kivo
