#pragma once

#include <cstddef>
#include <vector>

#include "export/graph/openings.h"

namespace kivo {

/// Stills that follow one another alike on a track, where no other clip of the track overlaps
/// them, as positions in `clips`: their frames can pass through one opening and one chain.
std::vector<std::vector<std::size_t>> still_sequences(const std::vector<PlannedClip>& clips,
                                                      const InputTable& inputs, double fps);

}  // namespace kivo
