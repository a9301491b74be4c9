/*
 * Every bundle is set up from one table indexed by BundleId, then the side-string lists. A failing
 * bundle makes the result false, but the remaining bundles are still initialised.
 */
#include "video/plane_bundles.h"

namespace tavi::video {

bool PlaneBundles::init(ScratchPool &pool, uint32_t width, uint32_t height) {
    struct Layout {
        BundleCoding coding;
        bool halfWidth;
        unsigned bits;
        unsigned valuesPerBlock;
        bool isSigned;
    };
    // Rows must stay in BundleId order, since row i sets bundle[i]. Each bundle gets height / 8
    // block rows, and the half-width one gets width / 2.
    static constexpr Layout kLayout[kBundleCount] = {
        {BundleCoding::kTypes, false, 4, 1, false},         // blockTypes
        {BundleCoding::kTypes, true, 4, 1, false},          // subBlockTypes
        {BundleCoding::kColours, false, 8, 64, false},      // colors
        {BundleCoding::kNibblePairs, false, 8, 8, false},   // patterns
        {BundleCoding::kMagnitudeSign, false, 5, 1, true},  // xOffsets
        {BundleCoding::kMagnitudeSign, false, 5, 1, true},  // yOffsets
        {BundleCoding::kDC, false, 11, 1, false},           // dcIntra
        {BundleCoding::kDC, false, 11, 1, true},            // dcInter
        {BundleCoding::kPlain, false, 4, 48, false},        // runs
    };
    bool ok = true;
    for (int i = 0; i < kBundleCount; ++i) {
        const Layout &l = kLayout[i];
        // The call comes before && ok, so every bundle's init still runs after an earlier one has
        // failed.
        ok = bundle[i].init(pool, l.coding, l.halfWidth ? width / 2 : width, l.bits,
                            l.valuesPerBlock, l.isSigned, height / 8) &&
             ok;
    }
    for (SideStringList &list : side) list.init();
    return ok;
}

bool PlaneBundles::failed() const {
    for (const Bundle &b : bundle)
        if (b.failed()) return true;
    return false;
}

}  // namespace tavi::video
