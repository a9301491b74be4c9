// TaviMakeSetThreads: the thread count of a session's video coder.
#include <algorithm>

#include "tavimake.h"
#include "video/session_workers.h"

extern "C" QEL_EXPORT uint32_t QEL_CALL TaviMakeSetThreads(TaviMakeSession *session,
                                                          uint32_t threads) {
    if (!session) return 0;
    session->threadCount = std::min(threads, tavi::video::kMaxThreads);
    // A pool of another size is replaced when the next frame is coded.
    return tavi::video::sessionThreadCount(*session);
}
