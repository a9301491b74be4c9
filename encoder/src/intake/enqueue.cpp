#include "driver/compress_pass.h"
#include "intake/picture_steps.h"

namespace tavi::intake {

void enqueue(TaviMakeSession &session, uint32_t rate, uint32_t peak, uint32_t key) {
    const uint32_t slot = session.queuedCount;
    session.queueRate[slot] = rate;
    session.queuePeak[slot] = peak;
    session.complexityKnown[slot] = 0;

    if (session.keyInterval != 0 && --session.keyCountdown <= 0) key = 1;
    if (key != 0) session.keyCountdown = static_cast<int32_t>(session.keyInterval);
    // Before the first frame no decoder holds a picture to refer to, so the
    // file's first frame is a key frame whatever was asked; the countdown
    // above runs as the host's request had it.
    const bool firstOfFile = session.framesWritten == 0 && slot == 0;
    session.queueKey[slot] = key != 0 || firstOfFile ? 1 : 0;

    session.queuedCount = slot + 1;
    const bool last = session.framesWritten + session.queuedCount == session.totalFrames;
    if (session.queuedCount == session.previewFrames || last) {
        compressPass(session, last);
    } else {
        ++session.rateCursor;
        ++session.peakCursor;
        ++session.keyCursor;
    }
}

}  // namespace tavi::intake
