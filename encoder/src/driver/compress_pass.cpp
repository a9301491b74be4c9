// Placeholder until the frame driver lands: drops the frames a pass would
// write, so that the queue keeps moving. Nothing is appended to the file.
#include "driver/compress_pass.h"

#include <algorithm>
#include <utility>

namespace tavi {

void compressPass(TaviMakeSession &session, bool last) {
    const uint32_t n = last ? session.queuedCount : std::min<uint32_t>(1, session.queuedCount);
    if (n == 0) return;
    const uint32_t queued = session.queuedCount;
    std::rotate(session.yQueue, session.yQueue + n, session.yQueue + queued);
    std::rotate(session.crQueue, session.crQueue + n, session.crQueue + queued);
    std::rotate(session.cbQueue, session.cbQueue + n, session.cbQueue + queued);
    std::rotate(session.alphaQueue, session.alphaQueue + n, session.alphaQueue + queued);
    std::copy(session.queueRate + n, session.queueRate + queued, session.queueRate);
    std::copy(session.queuePeak + n, session.queuePeak + queued, session.queuePeak);
    std::copy(session.queueKey + n, session.queueKey + queued, session.queueKey);
    session.queuedCount = queued - n;
    session.rateCursor = session.queueRate + session.queuedCount;
    session.peakCursor = session.queuePeak + session.queuedCount;
    session.keyCursor = session.queueKey + session.queuedCount;
}

}  // namespace tavi
