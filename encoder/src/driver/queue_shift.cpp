#include "driver/queue_shift.h"

#include <algorithm>
#include <utility>

namespace tavi::driver {

void shiftQueue(TaviMakeSession &session, uint32_t n) {
    TaviMakeSession &s = session;
    const uint32_t queued = s.queuedCount;
    if (n == 0 || n > queued) return;
    std::swap(s.prevY, s.yQueue[n - 1]);
    std::swap(s.prevCr, s.crQueue[n - 1]);
    std::swap(s.prevCb, s.cbQueue[n - 1]);
    std::swap(s.prevAlpha, s.alphaQueue[n - 1]);
    std::copy(s.queueRate + n, s.queueRate + queued, s.queueRate);
    std::copy(s.queuePeak + n, s.queuePeak + queued, s.queuePeak);
    std::copy(s.queueKey + n, s.queueKey + queued, s.queueKey);
    // The measures of the frames that stay hold, but for the new first
    // frame: it is now measured against the frame just compressed, which
    // was pulled toward the reconstruction.
    std::copy(s.queueComplexity + n, s.queueComplexity + queued, s.queueComplexity);
    std::copy(s.complexityKnown + n, s.complexityKnown + queued, s.complexityKnown);
    s.complexityKnown[0] = 0;
    for (uint8_t **queue : {s.yQueue, s.crQueue, s.cbQueue, s.alphaQueue})
        std::rotate(queue, queue + n, queue + queued);
    s.queuedCount = queued - n;
    s.rateCursor = s.queueRate + s.queuedCount;
    s.peakCursor = s.queuePeak + s.queuedCount;
    s.keyCursor = s.queueKey + s.queuedCount;
}

}  // namespace tavi::driver
