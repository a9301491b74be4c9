// Feeds the bits the bundles of a written plane really spent back into the
// plane's cost model.
#pragma once

#include <cstdint>

#include "tavimake.h"

namespace tavi::video {

// History groups of TaviPlaneStats, and the colour cost.
enum class StatsGroup {
    kBlockTypes,
    kSubBlockTypes,
    kColours,
    kPatterns,
    kMotion,
    kDCIntra,
    kDCInter,
    kRuns
};

// When more than 10 values were written: a group's newest history entry
// becomes (bits, values + 1); for colours colourCorrection = bits and
// colourWeight = values + 1. Patterns are counted as patterns (bytes / 8),
// motion as the x offsets with the bits of both offset bundles.
void reportBundle(TaviPlaneStats &stats, StatsGroup group, uint32_t bits, uint32_t values);

}  // namespace tavi::video
