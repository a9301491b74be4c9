// The compression pass: measures the queued frames, shares the data rate out
// among them and writes the oldest frame (or, when last is set, all of them).
#pragma once

#include "tavimake.h"

namespace tavi {

// Started by the intake when the queue is full (last = false) or the last
// declared frame has come (last = true), and by TaviMakeClose for what is
// left. Does nothing once errorFlag is set. A plane encoder failure sets
// errorFlag and leaves the queue as it was; a short write sets errorFlag and
// a cancel stops after the frame being written, and the frames of the pass
// not written then leave the queue unwritten.
void compressPass(TaviMakeSession &session, bool last);

}  // namespace tavi
