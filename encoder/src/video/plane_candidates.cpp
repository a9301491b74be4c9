#include "video/plane_candidates.h"

#include <atomic>

#include "video/block_candidates.h"
#include "video/candidate_pruning.h"
#include "video/high_plane_candidates.h"
#include "video/motion_search.h"

namespace tavi::video {
namespace {

void forEachRow(WorkerPool *workers, uint32_t rows, const std::function<void(uint32_t)> &row) {
    if (workers != nullptr) {
        workers->run(rows, row);
    } else {
        for (uint32_t r = 0; r < rows; ++r) row(r);
    }
}

}  // namespace

void buildPlaneCandidates8(WorkerPool *workers, BlockRecord *records, const uint8_t *source,
                           const uint8_t *reference, uint32_t width, uint32_t height, bool key,
                           const TaviPlaneStats &stats) {
    std::atomic<uint32_t> bandwidthErrors{0};
    forEachRow(workers, height / 8, [&](uint32_t row) {
        if (!key) motionSearchRow(records, source, reference, width, height, row);
        uint32_t errors = 0;
        buildCandidateRow8(records, source, reference, width, height, key, stats, row, errors);
        if (errors != 0) bandwidthErrors += errors;
    });
    showBandwidthErrors(bandwidthErrors);
}

void buildPlaneCandidates16(WorkerPool *workers, BlockRecord *records, const uint8_t *source,
                            const uint8_t *reference, uint32_t width, uint32_t height, bool key,
                            const TaviPlaneStats &stats, const BlockRecord *low) {
    forEachRow(workers, height / 16, [&](uint32_t row) {
        buildCandidateRow16(records, source, reference, width, key, stats, row, low);
    });
}

}  // namespace tavi::video
