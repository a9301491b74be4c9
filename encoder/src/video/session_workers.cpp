/*
 * Keeps one WorkerPool per session in its workers pointer, rebuilding it whenever the wanted
 * thread count differs, and giving none for one thread or when threads cannot be started.
 */
#include "video/session_workers.h"

#include <new>
#include <system_error>

namespace tavi::video {

uint32_t sessionThreadCount(const TaviMakeSession &session) {
    return session.threadCount != 0 ? session.threadCount : defaultThreadCount();
}

WorkerPool *sessionWorkers(TaviMakeSession &session) {
    const uint32_t wanted = sessionThreadCount(session);
    auto *pool = static_cast<WorkerPool *>(session.workers);
    if (pool != nullptr && pool->threads() == wanted) return pool;
    // A pool of the wrong size is freed first, so session.workers is null rather than stale if no
    // new pool follows.
    releaseSessionWorkers(session);
    if (wanted <= 1) return nullptr;
    try {
        pool = new WorkerPool(wanted);
    } catch (const std::system_error &) {
        return nullptr;  // no threads to be had: the caller works alone
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    session.workers = pool;
    return pool;
}

void releaseSessionWorkers(TaviMakeSession &session) {
    delete static_cast<WorkerPool *>(session.workers);
    session.workers = nullptr;
}

}  // namespace tavi::video
