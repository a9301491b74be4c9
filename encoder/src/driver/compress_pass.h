// The compression pass: measures the queued frames, shares the data rate out
// among them and writes the oldest frame (or, when last is set, all of them).
#pragma once

#include "tavimake.h"

namespace tavi {

void compressPass(TaviMakeSession &session, bool last);

}  // namespace tavi
