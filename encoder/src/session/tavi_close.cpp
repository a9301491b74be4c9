// TaviMakeClose: finishes the file (or throws it away), moves it to its name
// and frees the session.
#include <cstring>
#include <thread>

#include "audio/audio_track.h"
#include "driver/compress_pass.h"
#include "qelfile_replace.h"
#include "session/session_internal.h"
#include "session/session_texts.h"
#include "video/session_workers.h"

namespace tavi {
namespace {

// The header at close must be current: a rewrite that timed out because the
// host flushes at the same moment is repeated; only a failed write ends it.
bool finalFlush(TaviMakeSession &session) {
    while (TaviMakeFlush(&session) == 0) {
        if (session.writer->writeError) return false;
        std::this_thread::yield();
    }
    return true;
}

// The new file takes the output's name in one step, so an existing output
// stays whole until then, and as it was when the step fails.
void moveIntoPlace(const TaviMakeSession &session) {
    auto *record = const_cast<TaviMakeSession *>(&session);
    switch (qel::file::replaceFile(session.tempName, session.outputName)) {
        case qel::file::ReplaceResult::Done:
            return;
        case qel::file::ReplaceResult::Occupied:
            reportError(session.callback, record,
                        cannotOverwriteText(session.outputName, session.tempName).c_str());
            return;
        default:
            reportError(session.callback, record, kCannotRenameText);
            return;
    }
}

}  // namespace
}  // namespace tavi

using namespace tavi;

// The size of the file written; 0 for a null session and when a failure
// (plane encoder, short write) made the close throw the file away.
extern "C" QEL_EXPORT uint32_t QEL_CALL TaviMakeClose(TaviMakeSession *session, uint32_t discard) {
    if (!session) return 0;
    bool failed = session->errorFlag != 0;
    if (!failed && !discard) {
        if (!session->cancelFlag && session->queuedCount > 0) compressPass(*session, true);
        failed = session->errorFlag != 0 || !finalFlush(*session);
    }
    for (uint32_t t = 0; t < session->audioTrackCount; t++)
        releaseAudioTrack(session->audioTracks[t]);

    uint32_t size = 0;
    {
        WriterLock lock(*session);
        size = QELFileSize(session->writer);
        QELFileClose(session->writer);
        session->writer = nullptr;
        if (failed || discard) {
            QELFileErase(session->tempName);
        } else {
            moveIntoPlace(*session);
        }
    }
    video::releaseSessionWorkers(*session);
    std::memset(static_cast<void *>(session), 0, sizeof *session);
    qelfree(session);
    return failed ? 0 : size;
}
