// The writer lock and the header-rewrite lock: two interlocked counters in
// the session record.
#include <atomic>
#include <chrono>
#include <thread>

#include "session/session_internal.h"

namespace tavi {
namespace {

std::atomic_ref<uint8_t> writers(TaviMakeSession &session) {
    return std::atomic_ref<uint8_t>(session.writerBusy);
}
std::atomic_ref<uint32_t> rewriters(TaviMakeSession &session) {
    return std::atomic_ref<uint32_t>(session.flushing);
}

}  // namespace

uint32_t clockMilliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// A writer that finds a rewrite pending steps back (lowers writerBusy) while
// it waits, so the rewriter gets the file at once instead of timing out. A
// writer also steps back while another writer is inside: the host's flush
// writes the buffer out from its own thread, and the handle's buffer must
// not be filled and written out at the same time.
WriterLock::WriterLock(TaviMakeSession &session) : session_(session) {
    for (;;) {
        const uint8_t before = writers(session_).fetch_add(1);
        if (before == 0 && rewriters(session_).load() == 0) return;
        writers(session_).fetch_sub(1);
        while (rewriters(session_).load() != 0 || writers(session_).load() != 0)
            std::this_thread::yield();
    }
}

WriterLock::~WriterLock() {
    writers(session_).fetch_sub(1);
}

bool takeForHeaderRewrite(TaviMakeSession &session, uint32_t timeoutMs) {
    const uint32_t start = clockMilliseconds();
    rewriters(session).fetch_add(1);
    while (writers(session).load() != 0 || rewriters(session).load() != 1) {
        if (clockMilliseconds() - start > timeoutMs) {
            rewriters(session).fetch_sub(1);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void releaseHeaderRewrite(TaviMakeSession &session) {
    rewriters(session).fetch_sub(1);
}

}  // namespace tavi
