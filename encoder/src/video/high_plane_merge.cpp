/*
 * Two passes over the areas of every present plane, each split into bands by forEachArea, bracket
 * a second allocation. The first pass reads the 8x8 records as the first allocation left them and
 * adds to each area's list the candidate of keeping its four blocks. The allocation then chooses
 * among the area records, reusing the step queue of the first run. The second pass reads each
 * area's choice and rewrites its four 8x8 records when that choice is a scaled coding.
 */
#include "video/high_plane_merge.h"

#include <algorithm>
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
    // The four blocks in raster order; columns is the plane's count of 8x8 block columns, so
    // topLeft + columns is the block below topLeft.
    const BlockRecord *blocks[4] = {topLeft, topLeft + 1, topLeft + columns, topLeft + columns + 1};
    Candidate list[kMaxCandidates];
    int n = 0;
    // At most kMaxCandidates - 1 of the area's own candidates are copied, so one slot is always
    // left for the keep candidate.
    for (; n < area.count && n < kMaxCandidates - 1; ++n)
        list[n] = {area.rates[n], area.errors[n], area.params[n], area.types[n]};
    // Summed in 64 bits, e.g. block rates 100, 200, 150 and 50 give a rate of 500.
    int64_t rate = 0, error = 0;
    for (const BlockRecord *b : blocks) {
        rate += b->rate;
        error += b->error;
    }
    list[n++] = {static_cast<int32_t>(rate), static_cast<int32_t>(error), 0, kKeepEightByEight};
    n = pruneHull(list, n, bandwidthErrors);
    storeCandidates(area, list, n, 0);
}

// Chosen rates of the 8x8 blocks outside every whole 16x16 area: the right
// column when the columns are odd, the bottom row when the rows are.
int64_t uncoveredRate(const PlaneLayout &p, const BlockRecord *low) {
    // Example: 5 columns and 3 rows give coveredRows 2, so the sum takes blocks 4 and 9 of the
    // right column, then all of row 2. The corner block is counted once, by the row loop, because
    // the column loop stops at coveredRows.
    const uint32_t columns = p.columns(), rows = p.rows();
    const uint32_t coveredRows = rows / 2 * 2;
    int64_t sum = 0;
    if (columns % 2 == 1)
        for (uint32_t by = 0; by < coveredRows; ++by) sum += low[by * columns + columns - 1].rate;
    for (uint32_t by = coveredRows; by < rows; ++by)
        for (uint32_t bx = 0; bx < columns; ++bx) sum += low[by * columns + bx].rate;
    return sum;
}

// Only the top-left record carries the area's rate and error, and the bottom-left rate is zeroed.
// The other fields of the top-right and bottom-right records stay as the first allocation left
// them.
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

// Runs area(plane, low records of the plane, area record, area column, area
// row) for every area of the present planes, in bands on workers.
template <class Area>
void forEachArea(const FrameLayout &layout, BlockRecord *low, BlockRecord *high,
                 WorkerPool *workers, const Area &area) {
    // Bands splits the frame-wide index range [0, highTotal) into bands, and forEachPiece cuts
    // each band at plane boundaries. The lambda therefore gets a plane index and a range local to
    // that plane.
    uint64_t areas[kPlaneCount];
    for (int i = 0; i < layout.count; ++i) areas[i] = layout.planes[i].highCount;
    Bands(workers, layout.highTotal, 1, kBandAreas)
        .run([&](uint32_t, uint64_t begin, uint64_t end) {
            forEachPiece(begin, end, areas, layout.count, [&](int i, uint64_t from, uint64_t to) {
                const PlaneLayout &p = layout.planes[i];
                const uint32_t areaColumns = p.width / 16;
                // Local index to area position: with width 100 there are 6 area columns, so a = 13
                // is column 1, row 2.
                for (uint64_t a = from; a < to; ++a)
                    area(p, low + p.lowOffset, high[p.highOffset + a], a % areaColumns,
                         a / areaColumns);
            });
        });
}

}  // namespace

void mergeHighPlanes(const FrameLayout &layout, BlockRecord *low, BlockRecord *high,
                     uint32_t budgetBytes, StepEntry *queue, WorkerPool *workers) {
    // Atomic because the per-area lambda runs on the worker threads.
    std::atomic<uint32_t> bandwidthErrors{0};
    forEachArea(layout, low, high, workers,
                [&](const PlaneLayout &p, BlockRecord *planeLow, BlockRecord &area, uint64_t ax,
                    uint64_t ay) {
                    // Counted per area and added to the shared counter only when nonzero, so areas
                    // whose hull walk succeeds never touch the atomic.
                    uint32_t errors = 0;
                    // Area (ax, ay) covers block rows 2ay and 2ay + 1 and block columns 2ax and
                    // 2ax + 1. Example: ax 1, ay 2 and 13 columns give block 54.
                    offerEightByEight(area, planeLow + 2 * ay * p.columns() + 2 * ax, p.columns(),
                                      errors);
                    if (errors != 0) bandwidthErrors += errors;
                });
    showBandwidthErrors(bandwidthErrors);

    int64_t uncovered = 0;
    for (int i = 0; i < layout.count; ++i)
        uncovered += uncoveredRate(layout.planes[i], low + layout.planes[i].lowOffset);
    // Integer division truncates, e.g. an uncovered rate of 5000 gives 2 bytes.
    const int64_t uncoveredBytes = uncovered / 2048;
    // Clamped at zero: a budget of 1000 bytes with 1200 uncovered bytes leaves 0 for the areas
    // instead of wrapping around.
    const uint32_t budget =
        uncoveredBytes >= budgetBytes ? 0 : static_cast<uint32_t>(budgetBytes - uncoveredBytes);
    allocate(high, layout.highTotal, budget, queue, workers);

    forEachArea(layout, low, high, workers,
                [&](const PlaneLayout &p, BlockRecord *planeLow, const BlockRecord &area,
                    uint64_t ax, uint64_t ay) {
                    // Areas that chose to keep their blocks, or chose kSkip, leave their 8x8
                    // records untouched.
                    if (area.type == kKeepEightByEight || area.type == kSkip) return;
                    rewriteScaled(area, planeLow + 2 * ay * p.columns() + 2 * ax, p.columns());
                });
}

}  // namespace tavi::video
