/*
 * Keeps one observer slot per thread. When an observer is set, the session's latest reconstructed
 * planes are packed into a ReconstructedFrame and handed to it. observeReconstructions swaps the
 * slot and returns the old one, so a caller can put it back.
 */
#include "session/reconstruction_observer.h"

namespace tavi {
namespace {

ObserverSlot &currentSlot() {
    thread_local ObserverSlot slot;
    return slot;
}

}  // namespace

ObserverSlot observeReconstructions(ObserverSlot slot) {
    const ObserverSlot before = currentSlot();
    currentSlot() = slot;
    return before;
}

void reportReconstruction(const TaviMakeSession &session, uint32_t frame, bool key) {
    const ObserverSlot &slot = currentSlot();
    if (!slot.observer) return;
    ReconstructedFrame r;
    r.frame = frame;
    r.key = key;
    // The plane encoder flips reconIndex after a frame: the picture it just
    // made is the reference of the next one.
    const uint32_t index = session.reconIndex & 1;
    const uint8_t *const planes[4] = {session.yRecon[index], session.crRecon[index],
                                      session.cbRecon[index], session.alphaRecon[index]};
    const bool gray = (session.videoFlags & TAVI_FLAG_GRAYSCALE) != 0;
    const bool alpha = (session.videoFlags & TAVI_FLAG_ALPHA) != 0;
    // Y is always present. Cr and Cb drop out for grayscale, and alpha is present only with the
    // alpha flag; absent planes keep a null pointer and size 0.
    const bool present[4] = {true, !gray, !gray, alpha};
    for (int p = 0; p < 4; p++) {
        if (!present[p]) continue;
        const bool chroma = p == 1 || p == 2;
        r.planes[p] = planes[p];
        r.widths[p] = chroma ? session.cWidth : session.yWidth;
        r.heights[p] = chroma ? session.cHeight : session.yHeight;
    }
    slot.observer(slot.context, session, r);
}

}  // namespace tavi
