#pragma once

#include <string>
#include <vector>

#include "export/graph/clip_plan.h"
#include "export/graph/graph_draft.h"

namespace kivo {

/// FFmpeg's mixer forces its first input's channels on all others, so sources that differ are
/// brought to stereo beforehand.
enum class ChannelMix { as_recorded, stereo };

ChannelMix choose_channel_mix(const std::vector<PlannedClip>& clips);

/// A positive finite speed as tempo filters of 0.5 to 2, each after a comma.
std::string atempo_chain(double speed);

/// Adds the branch that plays a clip's sound, if it has any, at its place on the timeline.
void build_clip_audio_chain(const PlannedClip& planned, ChannelMix mix, GraphDraft& draft);

}  // namespace kivo
