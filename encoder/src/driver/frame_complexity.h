// The information content of a queued frame, by which a pass shares its
// bytes out among the queued frames.
#pragma once

#include <cstdint>

#include "tavimake.h"

namespace tavi::driver {

// A key frame: the key measures of its carried planes, times 3 / 2. Any
// other frame: the change measures of its carried planes against the frame
// queued before it, or for slot 0 against the last frame compressed
// (prevY ... prevAlpha).
uint32_t frameComplexity(const TaviMakeSession &session, uint32_t slot);

// Fills queueComplexity for every queued frame whose measure is not known
// yet (usually the newest frame and the first, whose reference changed),
// independently on the session's threads.
void measureQueue(TaviMakeSession &session);

}  // namespace tavi::driver
