// How far the delta coding may coarsen its deltas at a quality (0 to 99).
#pragma once

#include <cstdint>

namespace qel::sound {

struct DeltaLevel {
    uint32_t mask;       // bits of a delta that are kept (8-bit samples: the low byte)
    uint32_t threshold;  // largest error a coarsened delta may leave
};

// t = quality / 10 picks the mask; the threshold goes from t's value toward
// t + 1's in tenths, by quality % 10.
DeltaLevel deltaLevel(uint32_t quality, bool sixteenBit);

}  // namespace qel::sound
