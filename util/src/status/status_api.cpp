// The status window's exported functions, on the process's one status session.
#include "qelutil_status.h"
#include "status/status_session.h"

// The process's one StatusSession, created on first use.
qel::util::StatusSession &qel::util::statusSession() {
    // Never destroyed: its window may outlive the toolkit at exit.
    static auto *instance = new StatusSession;
    return *instance;
}

namespace {

qel::util::StatusSession &session() {
    return qel::util::statusSession();
}

// Calls made before StatusInit get a session with no module, no report window and waiting allowed,
// on the window system chooseWindows gives for false.
qel::util::StatusSession &initialisedSession() {
    if (!session().initialised())
        session().init(qel::platform::chooseWindows(false), nullptr, 0, false);
    return session();
}

}  // namespace

extern "C" {

QEL_EXPORT void QEL_CALL StatusInit(const QELModule *module, QELWindowHandle reportWindow,
                                    uint32_t noWait) {
    // Initialises every time it is called, replacing the module, report window and wait flag even
    // on a session already in use.
    session().init(qel::platform::chooseWindows(module && module->windows), module, reportWindow,
                   noWait != 0);
}

QEL_EXPORT int32_t QEL_CALL StatusOpen(const char *title, const char *detail,
                                       QELStatusCancel cancel) {
    // 1 only when a new window was created; 0 while a window is already open.
    return initialisedSession().open(title ? title : "", detail ? detail : "", cancel) ? 1 : 0;
}

QEL_EXPORT void QEL_CALL StatusSet(const char *text) {
    initialisedSession().set(text ? text : "");
}

QEL_EXPORT void QEL_CALL StatusMessage(const char *text, uint32_t error) {
    initialisedSession().message(text ? text : "", error != 0);
}

QEL_EXPORT void QEL_CALL StatusMessageTitle(const char *text, const char *title, uint32_t error) {
    initialisedSession().messageTitle(text ? text : "", title ? title : "", error != 0);
}

QEL_EXPORT int32_t QEL_CALL StatusAsk(const char *question, uint32_t defaultNo) {
    // A nonzero defaultNo makes No the default button.
    return initialisedSession().ask(question ? question : "", defaultNo != 0) ? 1 : 0;
}

QEL_EXPORT int32_t QEL_CALL StatusCheck(void) {
    // 1 once a close has been requested since the last check; each close is reported only once.
    return initialisedSession().check() ? 1 : 0;
}

QEL_EXPORT int32_t QEL_CALL StatusDoCancel(void) {
    return initialisedSession().doCancel() ? 1 : 0;
}

QEL_EXPORT QELWindowHandle QEL_CALL StatusGetHWND(void) {
    // The status window's handle while it is visible, otherwise the report window.
    return initialisedSession().hwnd();
}

QEL_EXPORT void QEL_CALL StatusClose(uint32_t wait) {
    // A nonzero wait lets the session hold the window open for a Done press before closing it.
    initialisedSession().close(wait != 0);
}

}  // extern "C"
