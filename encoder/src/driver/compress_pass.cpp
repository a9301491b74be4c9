// One pass: measure every queued frame, share the pass's bytes among them,
// then code and append the oldest frame (or all of them), move the queue on
// and flush the header when it is due.
#include "driver/compress_pass.h"

#include <algorithm>

#include "driver/frame_complexity.h"
#include "driver/frame_record_writer.h"
#include "driver/frame_target.h"
#include "driver/pass_budget.h"
#include "driver/periodic_flush.h"
#include "driver/pull_toward_reconstruction.h"
#include "driver/queue_shift.h"
#include "session/reconstruction_observer.h"
#include "session/session_internal.h"
#include "video/cost_model.h"
#include "video/plane_encoder.h"
#include "video/session_workers.h"

namespace tavi {

// Does nothing once an error is set or when the queue is empty.
void compressPass(TaviMakeSession &session, bool last) {
    using namespace driver;
    if (session.errorFlag || session.queuedCount == 0) return;
    const uint32_t queued = session.queuedCount;
    // The index has room for totalFrames frames, whatever the queue holds.
    const uint32_t room =
        session.totalFrames - std::min(session.framesWritten, session.totalFrames);
    // Codes one frame per pass, or every queued frame on the last pass, but never more than the
    // index has room for. With 5 queued, totalFrames 100 and framesWritten 98, the last pass codes
    // 2.
    const uint32_t n = std::min(last ? queued : 1u, room);

    PassBudget budget = startPass(session);
    measureQueue(session);
    const uint32_t *complexity = session.queueComplexity;
    // The sum covers every queued frame, not only the n that are coded, so each share weighs this
    // frame against the frames still waiting.
    for (uint32_t i = 0; i < queued; i++) budget.totalComplexity += complexity[i];

    for (uint32_t i = 0; i < n; i++) {
        const bool key = session.queueKey[i] != 0;
        const uint32_t frameStart = markFrameStart(session, key);
        reportStatus(session, "Compressing", static_cast<int32_t>(session.framesWritten));

        const uint64_t audio = audioEstimate(session, i);
        if (session.framesWritten > 0) pullTowardReconstruction(session, i);
        const uint32_t share = shareOfPass(budget, audio, complexity[i], queued);
        for (TaviPlaneStats &stats : session.planeStats) video::updateEstimates(stats);
        const uint32_t target =
            frameTarget(share, session.queueRate[i], session.queuePeak[i], estimateFloor(session));

        uint32_t sizes[4] = {}, errors[4] = {};
        // An encoding failure returns at once: neither the queue shift nor the flush check below
        // runs.
        if (!video::planeEncode(session, i, target, complexity[i], sizes, errors)) {
            session.errorFlag = 1;
            return;
        }
        const WrittenRecord record = writeFrameRecord(session, frameStart, sizes, errors);
        // The frame is charged to the budget before the write result is checked, so the charge
        // also happens when the write failed.
        chargeFrame(session, budget, session.queueRate[i], record.counted);
        // A write failure, like a cancel, breaks out of the loop instead of returning, so the
        // queue shift and the flush check still run.
        if (!record.written) {
            session.errorFlag = 1;
            break;
        }
        // Removing the coded frame's complexity makes the next frame's share, on a last pass,
        // divide what is left among the frames that remain.
        budget.totalComplexity -= complexity[i];
        reportReconstruction(session, session.framesWritten - 1, key);
        if (session.cancelFlag) break;
    }

    shiftQueue(session, n);
    clampCarry(session, budget.sumRate);
    flushWhenDue(session);
}

}  // namespace tavi
