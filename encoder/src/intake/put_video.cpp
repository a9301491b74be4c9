// TaviMakePutVideo: one host picture through the scaling, contrast and
// smoothing steps into the planes of the next queue slot.
#include "intake/picture_steps.h"
#include "video/session_workers.h"

namespace {

uint32_t atMost(uint32_t value, uint32_t limit) {
    return value > limit ? limit : value;
}

// Whether the session takes another frame: open, not cancelled, not yet given
// every declared frame, and with a free queue slot.
bool takesFrames(const TaviMakeSession *session) {
    // The second comparison already implies the first. Keeping queuedCount below previewFrames and
    // TAVI_MAX_QUEUE keeps the slot written below under TAVI_MAX_QUEUE.
    return session && !session->cancelFlag && session->framesWritten < session->totalFrames &&
           session->framesWritten + session->queuedCount < session->totalFrames &&
           session->queuedCount < session->previewFrames && session->queuedCount < TAVI_MAX_QUEUE;
}

}  // namespace

extern "C" QEL_EXPORT void QEL_CALL TaviMakePutVideo(TaviMakeSession *session, uint32_t rate,
                                                     uint32_t peak, uint32_t key, uint32_t contrast,
                                                     uint32_t smoothing, const void *pixels) {
    using namespace tavi::intake;
    // A refused frame or a null pixel pointer returns before anything is written, so the queue and
    // the key countdown stay as they were.
    if (!takesFrames(session) || !pixels) return;
    TaviMakeSession &s = *session;

    const auto *current = static_cast<const uint8_t *>(pixels);
    // current and pitch always describe the latest picture. This is the host's picture at
    // inputPitch until a step writes a scratch buffer, whose rows are packed at 4 x width bytes.
    int32_t pitch = s.inputPitch;
    const int32_t scratchPitch = static_cast<int32_t>(4 * s.width);
    // next is the scratch buffer that the next step writes, so no step reads the buffer it writes.
    // With all three steps: downscale fills 0, contrast reads 0 and fills 1, and smoothing reads 1
    // and fills 0.
    uint32_t next = 0;
    // Modes outside 1 to 5 skip scaling. s.width and s.height are then also the input's size,
    // because every later step is given them.
    if (s.scaleMode >= 1 && s.scaleMode <= 5) {
        downscale(s.rgbaScratch[0], current, pitch, s.width, s.height, s.scaleMode);
        current = s.rgbaScratch[0];
        pitch = scratchPitch;
        next = 1;
    }
    if (contrast != 0) {
        // The level is cut to 127 and the smoothing strength to 16, the top of each step's range.
        tavi::intake::contrast(s.rgbaScratch[next], current, pitch, s.width, s.height,
                               atMost(contrast, 127));
        current = s.rgbaScratch[next];
        pitch = scratchPitch;
        next ^= 1;
    }
    if (smoothing != 0) {
        smooth(s.rgbaScratch[next], current, pitch, s.width, s.height, atMost(smoothing, 16));
        current = s.rgbaScratch[next];
        pitch = scratchPitch;
    }

    // The planes fill slot queuedCount before enqueue records that slot, raises queuedCount and
    // may start a compression pass.
    const uint32_t slot = s.queuedCount;
    const PlaneSet planes{s.yQueue[slot], s.crQueue[slot], s.cbQueue[slot], s.alphaQueue[slot],
                          s.yWidth,       s.yHeight,       s.cWidth,        s.cHeight};
    toPlanes(planes, current, pitch, s.width, s.height, tavi::video::sessionWorkers(s));
    enqueue(s, rate, peak, key);
}
