// The nine bundles and four side-string lists of one plane, in their fixed
// order.
#pragma once

#include <cstdint>

#include "video/bundle.h"
#include "video/side_strings.h"

namespace tavi::video {

enum BundleId : int {
    kBlockTypes,
    kSubBlockTypes,
    kColors,
    kPatterns,
    kXOffsets,
    kYOffsets,
    kDCIntra,
    kDCInter,
    kRuns,
    kBundleCount,
};

enum SideStringId : int {
    kIntraCoefs,
    kInterCoefs,
    kResidues,
    kRunFlags,
    kSideStringCount,
};

struct PlaneBundles {
    Bundle bundle[kBundleCount];
    SideStringList side[kSideStringCount];

    // For a plane of the given size; false when the pool has no room.
    bool init(ScratchPool &pool, uint32_t width, uint32_t height);
    // True when a value did not fit the pool.
    bool failed() const;
};

}  // namespace tavi::video
