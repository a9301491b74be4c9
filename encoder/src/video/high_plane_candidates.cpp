/*
 * Gathers coding candidates for each whole 16x16 area of a plane. An area keeps its blocks, with
 * no candidates of its own, when its four 8x8 low records are each a single exact candidate and
 * together cost less than the cheapest scaled coding. Otherwise the area is shrunk to 64 values
 * and left without candidates when sadDoubled finds no difference between the reference area and
 * them. If not, it gets a fill at its median, pattern runs and raw values. The list is then cut to
 * the monotone staircase and thinned before storing.
 */
#include "video/high_plane_candidates.h"

#include <algorithm>
#include <cstddef>

#include "video/block_sad.h"
#include "video/candidate_pruning.h"
#include "video/sorted_block.h"
#include "video/scaled_block.h"

namespace tavi::video {
namespace {

constexpr int kMaxHighCandidates = kMaxCandidates - 1;

bool doubledEquals(const uint8_t shrunk[64], const uint8_t *area, ptrdiff_t stride) {
    return sadKernels().sadDoubled(area, stride, shrunk) == 0;
}

}  // namespace

HighPlaneCandidates::HighPlaneCandidates(const uint8_t *source, const uint8_t *reference,
                                         uint32_t width, bool key, const TaviPlaneStats &stats)
    : source_(source), reference_(key ? nullptr : reference), width_(width), e_(stats) {}

void HighPlaneCandidates::collect(uint32_t ax, uint32_t ay, CandidateList &list) {
    list.clear();
    const ptrdiff_t stride = width_;
    const ptrdiff_t offset = static_cast<ptrdiff_t>(ay) * 16 * stride + ax * 16;
    const uint8_t *area = source_ + offset;
    uint8_t shrunk[64];
    shrinkArea(area, stride, shrunk);
    // Key frames never take this early return, since the constructor drops their reference.
    if (reference_ != nullptr && doubledEquals(shrunk, reference_ + offset, stride)) return;

    // The fill colour needs only the two middle values of the 256: they come
    // from the area's histogram.
    uint16_t histogram[256] = {};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ++histogram[area[y * stride + x]];
    uint8_t middle[2];
    // middle gets the 128th and 129th smallest of the 256 values: the first v whose running count
    // passes 127, then 128. E.g. 128 pixels of 10 and 128 of 20 give 10 and 20, so the fill is 15.
    for (int v = 0, seen = 0, found = 0; found < 2; ++v) {
        seen += histogram[v];
        while (found < 2 && seen > 127 + found) middle[found++] = static_cast<uint8_t>(v);
    }
    const ErrorMeasure measure = ErrorMeasure::area(area, stride);
    if (addFill(list, static_cast<uint8_t>((middle[0] + middle[1]) / 2), measure, e_) == 0) return;

    uint8_t sorted[64];
    sortBlockValues(shrunk, sorted);
    addPatternRunsIntra(list, shrunk, sorted, measure, e_, runs_);
    addRaw(list, shrunk, measure, e_);
}

int64_t cheapestScaledRate(const TaviPlaneStats &stats) {
    for (uint32_t estimate : stats.estimate)
        if (estimate > (1u << 20)) return -1;
    const Estimates e(stats);
    return 2 * e.s[0] + e.s[1] + std::min(e.s[2], e.s[5] + 1024);
}

bool keepsItsBlocks(const BlockRecord *topLeft, uint32_t columns, int64_t cheapestScaled) {
    const BlockRecord *blocks[4] = {topLeft, topLeft + 1, topLeft + columns, topLeft + columns + 1};
    int64_t rate = 0;
    for (const BlockRecord *b : blocks) {
        // Each of the four must be a single candidate with error 0 and a non-negative rate.
        if (b->count != 1 || b->errors[0] != 0 || b->rates[0] < 0) return false;
        rate += b->rates[0];
    }
    return rate < cheapestScaled;
}

void buildCandidateRow16(BlockRecord *records, const uint8_t *source, const uint8_t *reference,
                         uint32_t width, bool key, const TaviPlaneStats &stats, uint32_t areaRow,
                         const BlockRecord *low) {
    HighPlaneCandidates candidates(source, reference, width, key, stats);
    CandidateList list;
    const uint32_t columns = width / 16;
    const int32_t typeSymbols = static_cast<int32_t>(2 * stats.estimate[0] + stats.estimate[1]);
    const int64_t cheapestScaled = cheapestScaledRate(stats);
    const uint32_t lowColumns = width / 8;
    for (uint32_t ax = 0; ax < columns; ++ax) {
        BlockRecord &r = records[areaRow * columns + ax];
        r.motionX = r.motionY = 0;
        if (low != nullptr &&
            keepsItsBlocks(low + 2 * (areaRow * lowColumns + ax), lowColumns, cheapestScaled)) {
            storeCandidates(r, nullptr, 0, typeSymbols);
            continue;
        }
        candidates.collect(ax, areaRow, list);
        int n = pruneStaircase(list.data(), list.size());
        n = thin(list.data(), n, kMaxHighCandidates);
        storeCandidates(r, list.data(), n, typeSymbols);
    }
}

void buildCandidates16(BlockRecord *records, const uint8_t *source, const uint8_t *reference,
                       uint32_t width, uint32_t height, bool key, const TaviPlaneStats &stats) {
    // Only whole area rows are built: height / 16 drops a partial last row.
    for (uint32_t ay = 0; ay < height / 16; ++ay)
        buildCandidateRow16(records, source, reference, width, key, stats, ay);
}

}  // namespace tavi::video
