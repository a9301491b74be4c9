/*
 * All planes' rows are laid end to end as one index range, so one worker job covers every plane.
 * The 8x8 pass searches motion and builds the lists of each block row. The 16x16 pass builds the
 * lists of each area row, reading the 8x8 records the first pass filled.
 */
#include "video/plane_candidates.h"

#include <atomic>

#include "video/block_candidates.h"
#include "video/candidate_pruning.h"
#include "video/high_plane_candidates.h"
#include "video/motion_search.h"

namespace tavi::video {
namespace {

// Calls row(plane, row) for the rows of every plane (rowsOf(plane) each),
// plane after plane, as one job of the workers.
template <class RowsOf, class Row>
void forEachRow(WorkerPool *workers, const CandidatePlane *planes, int count, const RowsOf &rowsOf,
                const Row &row) {
    // Sums every plane's row count into the frame-wide job size; rowsOf is called again for each
    // row when that row is mapped back to its plane.
    uint32_t total = 0;
    for (int p = 0; p < count; ++p) total += rowsOf(planes[p]);
    const auto one = [&](uint32_t r) {
        int p = 0;
        while (r >= rowsOf(planes[p])) r -= rowsOf(planes[p++]);
        row(planes[p], r);
    };
    if (workers != nullptr) {
        workers->run(total, one);
    } else {
        for (uint32_t r = 0; r < total; ++r) one(r);
    }
}

}  // namespace

void buildFrameCandidates8(WorkerPool *workers, const CandidatePlane *planes, int count, bool key) {
    std::atomic<uint32_t> bandwidthErrors{0};
    forEachRow(
        workers, planes, count, [](const CandidatePlane &p) { return p.height / 8; },
        [&](const CandidatePlane &p, uint32_t row) {
            // Both steps of a row run on the same thread, one after the other, so each block's
            // motion search comes before its candidates without waiting on other rows.
            if (!key) motionSearchRow(p.low, p.source, p.reference, p.width, p.height, row);
            uint32_t errors = 0;
            buildCandidateRow8(p.low, p.source, p.reference, p.width, p.height, key, *p.stats, row,
                               errors);
            // Each row counts its own failed hull walks; the shared atomic is touched only when a
            // row met some.
            if (errors != 0) bandwidthErrors += errors;
        });
    showBandwidthErrors(bandwidthErrors);
}

void buildFrameCandidates16(WorkerPool *workers, const CandidatePlane *planes, int count,
                            bool key) {
    forEachRow(
        workers, planes, count, [](const CandidatePlane &p) { return p.height / 16; },
        [&](const CandidatePlane &p, uint32_t row) {
            // Gets p.low so the areas whose 8x8 blocks keep themselves can be passed over. Only
            // height / 16 whole area rows are built.
            buildCandidateRow16(p.high, p.source, p.reference, p.width, key, *p.stats, row, p.low);
        });
}

}  // namespace tavi::video
