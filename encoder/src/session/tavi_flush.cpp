// TaviMakeFlush: brings the header and frame index on disk up to date while
// encoding goes on, possibly from another thread.
#include "container/session_header.h"
#include "session/session_internal.h"

namespace {
constexpr uint32_t kRewriteTimeoutMs = 250;
}

using namespace tavi;

// 1 when the header and index on disk are up to date and the data is
// committed to the disk; 0 when the file could not be had within 250 ms or
// a write failed.
extern "C" QEL_EXPORT uint32_t QEL_CALL TaviMakeFlush(TaviMakeSession *session) {
    if (!session) return 0;
    if (!takeForHeaderRewrite(*session, kRewriteTimeoutMs)) return 0;
    container::rewriteSessionHeader(*session);
    releaseHeaderRewrite(*session);
    WriterLock lock(*session);
    QELFileFlush(session->writer);
    return session->writer->writeError ? 0 : 1;
}
