#include "video/high_plane_merge.h"

#include <atomic>

#include "video/allocation.h"
#include "video/candidate_pruning.h"
#include "video/work_bands.h"

namespace tavi::video {
namespace {

// Areas per band of the passes over the areas.
constexpr uint64_t kBandAreas = 512;

// Appends the keep-the-8x8-blocks candidate and prunes the list to its hull.
void offerEightByEight(BlockRecord &area, const BlockRecord *topLeft, uint32_t columns,
                       uint32_t &bandwidthErrors) {
    const BlockRecord *blocks[4] = {topLeft, topLeft + 1, topLeft + columns, topLeft + columns + 1};
    Candidate list[kMaxCandidates];
    int n = 0;
    for (; n < area.count && n < kMaxCandidates - 1; ++n)
        list[n] = {area.rates[n], area.errors[n], area.params[n], area.types[n]};
    int64_t rate = 0, error = 0;
    for (const BlockRecord *b : blocks) {
        rate += b->rate;
        error += b->error;
    }
    list[n++] = {static_cast<int32_t>(rate), static_cast<int32_t>(error), 0, kKeepEightByEight};
    n = pruneHull(list, n, bandwidthErrors);
    storeCandidates(area, list, n, 0);
}

// Chosen rates of the 8x8 blocks outside every whole 16x16 area.
int64_t uncoveredRate(const PlaneLayout &p, const BlockRecord *low) {
    const uint32_t columns = p.columns(), rows = p.rows();
    int64_t sum = 0;
    for (uint32_t by = 0; by < rows; ++by)
        for (uint32_t bx = 0; bx < columns; ++bx)
            if (bx >= columns / 2 * 2 || by >= rows / 2 * 2) sum += low[by * columns + bx].rate;
    return sum;
}

void rewriteScaled(const BlockRecord &area, BlockRecord *topLeft, uint32_t columns) {
    BlockRecord &tl = topLeft[0], &tr = topLeft[1];
    BlockRecord &bl = topLeft[columns], &br = topLeft[columns + 1];
    tl.type = kScaled;
    tl.param = area.param;
    tl.rate = area.rate;
    tl.error = area.error;
    tr.type = area.type;
    bl.type = kScaled;
    bl.rate = 0;
    br.type = kScaled;
}

}  // namespace

void mergeHighPlanes(const FrameLayout &layout, BlockRecord *low, BlockRecord *high,
                     uint32_t budgetBytes, StepEntry *queue, WorkerPool *workers) {
    int64_t uncovered = 0;
    std::atomic<uint32_t> bandwidthErrors{0};
    for (int i = 0; i < layout.count; ++i) {
        const PlaneLayout &p = layout.planes[i];
        BlockRecord *planeLow = low + p.lowOffset;
        const uint32_t columns = p.columns(), areaColumns = p.width / 16;
        Bands(workers, p.highCount, 1, kBandAreas).run([&](uint32_t, uint64_t begin, uint64_t end) {
            uint32_t errors = 0;
            for (uint64_t a = begin; a < end; ++a) {
                const uint64_t ax = a % areaColumns, ay = a / areaColumns;
                offerEightByEight(high[p.highOffset + a], planeLow + 2 * ay * columns + 2 * ax,
                                  columns, errors);
            }
            bandwidthErrors += errors;
        });
        uncovered += uncoveredRate(p, planeLow);
    }
    showBandwidthErrors(bandwidthErrors);

    const int64_t uncoveredBytes = uncovered / 2048;
    const uint32_t budget =
        uncoveredBytes >= budgetBytes ? 0 : static_cast<uint32_t>(budgetBytes - uncoveredBytes);
    allocate(high, layout.highTotal, budget, queue, workers);

    for (int i = 0; i < layout.count; ++i) {
        const PlaneLayout &p = layout.planes[i];
        const uint32_t columns = p.columns(), areaColumns = p.width / 16;
        Bands(workers, p.highCount, 1, kBandAreas).run([&](uint32_t, uint64_t begin, uint64_t end) {
            for (uint64_t a = begin; a < end; ++a) {
                const BlockRecord &area = high[p.highOffset + a];
                if (area.type == kKeepEightByEight || area.type == kSkip) continue;
                const uint64_t ax = a % areaColumns, ay = a / areaColumns;
                rewriteScaled(area, low + p.lowOffset + 2 * ay * columns + 2 * ax, columns);
            }
        });
    }
}

}  // namespace tavi::video
