/*
 * Flushes the file once either limit is passed, then moves both limits on together from the
 * current size and time.
 */
#include "driver/periodic_flush.h"

#include "session/session_internal.h"

namespace tavi::driver {
namespace {
constexpr uint32_t kFlushBytes = 200000;
constexpr uint32_t kFlushMilliseconds = 60000;
}  // namespace

void flushWhenDue(TaviMakeSession &session) {
    const uint32_t now = clockMilliseconds();
    // The file must be strictly past a limit; equal to both still returns without flushing.
    if (session.fileSize <= session.nextFlushSize && now <= session.nextFlushTime) return;
    session.nextFlushSize = session.fileSize + kFlushBytes;
    session.nextFlushTime = now + kFlushMilliseconds;
    TaviMakeFlush(&session);
}

}  // namespace tavi::driver
