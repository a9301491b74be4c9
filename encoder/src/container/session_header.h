// The header of a session's file: written when the session opens it, brought
// up to date by every flush and at close.
#pragma once

#include "container/tavi_layout.h"
#include "tavimake.h"

namespace tavi::container {

// The header as written at open: counts 0, the declared frame count, picture
// size, frame rate, flags and track count of the session.
Header openingHeader(const TaviMakeSession &session);

// Header, track tables and the (cleared) index at the start of the file.
// The caller holds the writer lock.
void writeSessionHeader(TaviMakeSession &session);

// Counts, track tables and the whole index from memory, returning to the
// file's position. The caller holds the header-rewrite lock.
void rewriteSessionHeader(TaviMakeSession &session);

}  // namespace tavi::container
