#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/graph/clip_plan.h"
#include "export/graph/graph_draft.h"

namespace kivo {

/// FFmpeg's mixer forces its first input's channels on all others, so sources that differ are
/// brought to stereo beforehand.
enum class ChannelMix { as_recorded, stereo };

ChannelMix choose_channel_mix(const std::vector<PlannedClip>& clips);

/// A positive finite speed as tempo filters of 0.5 to 2.
FilterChain atempo_chain(double speed);

inline constexpr std::uint64_t sound_rate = 48000;

/// The channels of the mix, for silence that goes with the clips' sound.
std::string channel_layout(const std::vector<PlannedClip>& clips, ChannelMix mix);

/// How long a clip's sound rings on after its window.
std::uint64_t sound_tail_ms(const KivoClip& clip);

/// Adds the statement that plays a clip's sound from its own start for its window and tail;
/// answers the label of its result.
std::string build_sound_segment(const PlannedClip& planned, ChannelMix mix, GraphDraft& draft);

}  // namespace kivo
