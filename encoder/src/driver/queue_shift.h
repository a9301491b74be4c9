// Moving the queue on after a pass.
#pragma once

#include <cstdint>

#include "tavimake.h"

namespace tavi::driver {

// Takes the first n queued frames out of the queue, whether or not all of
// them were written: the source planes of frame n - 1 become the reference
// of change detection (prevY ... prevAlpha) and the old reference buffers
// return to the queue; the remaining frames' targets, key flags and planes
// move to the front, and the cursors point behind them.
void shiftQueue(TaviMakeSession &session, uint32_t n);

}  // namespace tavi::driver
