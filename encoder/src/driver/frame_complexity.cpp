/*
 * Gives each queued frame the information measure by which a pass shares out its bytes.
 * measureQueue gathers the slots whose measure is not yet known and runs frameComplexity on each,
 * on the session's workers when there are any. frameComplexity reads the slot's planes; a change
 * frame also reads the previous slot's planes, or for slot 0 the prev buffers. Slots are flagged
 * known only after every measure has run.
 */
#include "driver/frame_complexity.h"

#include <algorithm>

#include "driver/carried_planes.h"
#include "driver/information_measure.h"
#include "video/session_workers.h"

namespace tavi::driver {

uint32_t frameComplexity(const TaviMakeSession &session, uint32_t slot) {
    const CarriedPlanes carried = carriedPlanes(session);
    uint8_t *planes[kPlaneCount];
    slotPlanes(session, slot, planes);
    uint64_t sum = 0;
    if (session.queueKey[slot]) {
        for (int p = 0; p < kPlaneCount; p++)
            if (carried.present[p]) sum += keyMeasure(planes[p], carried.bytes[p]);
        // A key frame weighs half again: a key sum of 1000 becomes 1500.
        sum = sum * 3 / 2;
    } else {
        uint8_t *references[kPlaneCount] = {session.prevY, session.prevCr, session.prevCb,
                                            session.prevAlpha};
        // Slot 0 keeps the prev buffers as its reference.
        if (slot > 0) slotPlanes(session, slot - 1, references);
        for (int p = 0; p < kPlaneCount; p++)
            if (carried.present[p])
                sum += changeMeasure(planes[p], references[p], carried.bytes[p]);
    }
    // The sum is kept in 64 bits and then pinned at UINT32_MAX, so it cannot wrap.
    return static_cast<uint32_t>(std::min<uint64_t>(sum, UINT32_MAX));
}

void measureQueue(TaviMakeSession &session) {
    uint32_t unknown[TAVI_MAX_QUEUE];
    uint32_t count = 0;
    for (uint32_t i = 0; i < session.queuedCount && i < TAVI_MAX_QUEUE; i++)
        if (!session.complexityKnown[i]) unknown[count++] = i;
    // Each k names a different slot, so no two calls write the same queueComplexity entry.
    const auto measure = [&](uint32_t k) {
        session.queueComplexity[unknown[k]] = frameComplexity(session, unknown[k]);
    };
    if (video::WorkerPool *workers = video::sessionWorkers(session))
        workers->run(count, measure);
    else
        for (uint32_t k = 0; k < count; k++) measure(k);
    for (uint32_t k = 0; k < count; k++) session.complexityKnown[unknown[k]] = 1;
}

}  // namespace tavi::driver
