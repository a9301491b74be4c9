/*
 * Passes status and error messages to the host's callback and does nothing when there is none. A
 * nonzero answer to a status message marks the session cancelled.
 */
#include "session/session_internal.h"

namespace tavi {

void reportStatus(TaviMakeSession &session, const char *text, int32_t frame) {
    if (!session.callback) return;
    session.statusFrame = frame;
    if (session.callback(kCallbackStatus, &session, text) != 0) session.cancelFlag = 1;
}

void reportError(TaviMakeCallback callback, void *record, const char *text) {
    if (callback) callback(kCallbackError, record, text);
}

}  // namespace tavi
