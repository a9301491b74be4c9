/*
 * Stores one bundle group's written bits and values for a plane into the matching field of
 * TaviPlaneStats.
 */
#include "video/bundle_report.h"

namespace tavi::video {

void reportBundle(TaviPlaneStats &stats, StatsGroup group, uint32_t bits, uint32_t values) {
    // Ten values or fewer leave the stats untouched.
    if (values <= 10) return;
    TaviStatsGroup *history = nullptr;
    switch (group) {
        case StatsGroup::kColours:
            // Colours have no history: the correction and weight are set directly.
            stats.colourCorrection = static_cast<int32_t>(bits);
            stats.colourWeight = values + 1;
            return;
        case StatsGroup::kBlockTypes:
            history = &stats.g0;
            break;
        case StatsGroup::kSubBlockTypes:
            history = &stats.g1;
            break;
        case StatsGroup::kPatterns:
            history = &stats.g3;
            break;
        case StatsGroup::kMotion:
            history = &stats.g4;
            break;
        case StatsGroup::kDCIntra:
            history = &stats.g5;
            break;
        case StatsGroup::kDCInter:
            history = &stats.g6;
            break;
        case StatsGroup::kRuns:
            history = &stats.g7;
            break;
    }
    // Only entry 0 of the group's history is overwritten; the other entries stay as they are.
    history->sample[0] = bits;
    history->weight[0] = values + 1;
}

}  // namespace tavi::video
