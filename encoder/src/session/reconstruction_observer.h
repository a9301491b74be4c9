// A look at what a decoder will show: after the frame driver has appended a
// frame record, an observer (set by tests and tools on the thread that
// submits the frames) receives the encoder's reconstruction of that frame.
// The encoder's output does not depend on whether anyone observes.
#pragma once

#include <cstdint>

#include "tavimake.h"

namespace tavi {

// One frame as the encoder reconstructed it, planes in the order Y, Cr, Cb,
// alpha; planes the file does not carry are null with size 0. Each plane has
// width x height bytes, rows width bytes apart (yWidth x yHeight for Y and
// alpha, cWidth x cHeight for Cr and Cb). Valid only during the call.
struct ReconstructedFrame {
    uint32_t frame = 0;  // its number in the file
    bool key = false;
    const uint8_t *planes[4] = {};
    uint32_t widths[4] = {};
    uint32_t heights[4] = {};
};

using ReconstructionObserver = void (*)(void *context, const TaviMakeSession &session,
                                        const ReconstructedFrame &frame);

struct ObserverSlot {
    ReconstructionObserver observer = nullptr;
    void *context = nullptr;  // handed back to the observer
};

// Sets the observer of every session encoded on the calling thread (a null
// observer stops observing). Returns the slot as it was before.
ObserverSlot observeReconstructions(ObserverSlot slot);

// Called by the frame driver once frame `frame` (framesWritten - 1) is in
// the file: hands the reconstruction the session holds to the observer, if
// any.
void reportReconstruction(const TaviMakeSession &session, uint32_t frame, bool key);

}  // namespace tavi
