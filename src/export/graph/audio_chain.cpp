#include "export/graph/audio_chain.h"

#include <cstdint>
#include <set>

#include "export/graph/audio_presets.h"
#include "export/graph/filter_text.h"

namespace kivo {
namespace {

void add_channel_mix(std::uint32_t channels, ChannelMix mix, ClipFilters& filters) {
  // FFmpeg's own upmix is 3 dB quieter than the preview, which copies mono to both sides.
  if (mix == ChannelMix::stereo && channels == 1) {
    filters.add(Filter{"pan", {{{}, "stereo|c0=c0|c1=c0"}}});
  }
  if (mix == ChannelMix::stereo && channels > 2) {
    filters.add(Filter{"aformat", {{"channel_layouts", "stereo"}}});
  }
}

/// Exactly `samples` long, cut or followed by silence.
void add_length(std::uint64_t samples, ClipFilters& filters) {
  const std::string count = fmt::format("{}", samples);
  filters.add(Filter{"apad", {{"whole_len", count}}});
  filters.add(Filter{"atrim", {{"end_sample", count}}});
}

/// The fades are placed in the clip's own time, and logged in the timeline's.
void audio_effect_filters(const AudioAdjustments& settings, const PlannedClip& planned,
                          ClipFilters& filters) {
  if (differs(settings.volume, 100)) {
    filters.add(Filter{"volume", {{{}, fmt::format("{:.3f}", settings.volume / 100)}}});
    filters.log("Adding volume filter: {:.3f}", settings.volume / 100);
  }

  const auto add_fade = [&](std::string_view direction, double start, double length) {
    filters.add(Filter{"afade",
                       {{"t", std::string(direction)},
                        {"st", fmt::format("{:.3f}", start - planned.start_seconds)},
                        {"d", fmt::format("{:.3f}", length)}}});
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
    filters.add(read_chain(*filter));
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

FilterChain atempo_chain(double speed) {
  FilterChain chain;
  const auto tempo = [&](std::string factor) {
    chain.push_back({"atempo", {{{}, std::move(factor)}}});
  };
  while (speed > 2) {
    tempo("2.0");
    speed /= 2;
  }
  while (speed < 0.5) {
    tempo("0.5");
    speed *= 2;
  }
  if (differs(speed, 1)) tempo(fmt::format("{:.3f}", speed));
  return chain;
}

std::string channel_layout(const std::vector<PlannedClip>& clips, ChannelMix mix) {
  std::uint32_t channels = 2;
  for (const PlannedClip& planned : clips) {
    if (planned.sound && mix == ChannelMix::as_recorded) channels = planned.sound->facts.channels;
  }
  if (channels == 1) return "mono";
  return channels == 2 ? "stereo" : fmt::format("{}c", channels);
}

std::uint64_t sound_tail_ms(const KivoClip& clip) {
  if (!clip.audio_adjustments) return 0;
  const auto reverb = reverb_filter(clip.audio_adjustments->reverb);
  return reverb ? echo_length_ms(*reverb) : 0;
}

std::string build_sound_segment(const PlannedClip& planned, ChannelMix mix, GraphDraft& draft) {
  const KivoClip& clip = *planned.clip;
  const SourceCut& cut = *planned.sound;

  ClipFilters filters(clip.id, draft);
  filters.add(Filter{"atrim",
                     {{"start", fmt::format("{:.3f}", cut.start_seconds)},
                      {"end", fmt::format("{:.3f}", cut.end_seconds)}}});
  filters.add(Filter{"aresample", {{{}, fmt::format("{}", sound_rate)}}});
  // Counted in samples: sound whose timestamps skip would otherwise outlast its window.
  filters.add(Filter{"asetpts", {{{}, "N/SR/TB"}}});
  filters.add(atempo_chain(cut.speed));
  add_channel_mix(cut.facts.channels, mix, filters);
  add_length(clip.duration_ms * sound_rate / 1000, filters);
  if (clip.audio_adjustments) {
    const std::size_t plain = filters.chain().size();
    audio_effect_filters(*clip.audio_adjustments, planned, filters);
    // An echo rings on after the clip.
    const std::uint64_t tail_ms = sound_tail_ms(clip);
    if (filters.chain().size() != plain)
      add_length((clip.duration_ms + tail_ms) * sound_rate / 1000, filters);
  }

  std::string label = fmt::format("a_seg_{}", planned.name);
  draft.add({{cut.pad}, filters.chain(), {label}});
  return label;
}

}  // namespace kivo
