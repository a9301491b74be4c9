// Bringing the file's header up to date as the file grows: every 200000 bytes
// or 60 seconds, and after the first pass.
#pragma once

#include "tavimake.h"

namespace tavi::driver {

// When fileSize has passed nextFlushSize or the clock nextFlushTime: moves
// both on (200000 bytes, 60000 ms) and flushes the file (TaviMakeFlush).
void flushWhenDue(TaviMakeSession &session);

}  // namespace tavi::driver
