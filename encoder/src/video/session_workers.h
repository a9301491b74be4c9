// The worker threads of a session's video coder: a WorkerPool held by the
// session record, started on first use with the session's thread count and
// joined when the count changes or the session closes.
#pragma once

#include <cstdint>

#include "tavimake.h"
#include "video/worker_pool.h"

namespace tavi::video {

// threadCount of the session, or the default thread count when it is 0.
uint32_t sessionThreadCount(const TaviMakeSession &session);

// The session's pool, started now if it has none or one of another size.
// Null when the threads cannot be had; the caller then works alone.
WorkerPool *sessionWorkers(TaviMakeSession &session);

// Joins and frees the session's pool, if it has one.
void releaseSessionWorkers(TaviMakeSession &session);

}  // namespace tavi::video
