/* qelutil: the status window and the dialog window.
 *
 * The status window (Status...) is a small captioned window with two centred
 * lines and a Cancel button, driven by the calling thread. The dialog window
 * (QELDialog...) is a program-described dialog that the calling thread runs
 * while the program's work runs on a second thread.
 *
 * Each comes in two forms, chosen when StatusInit or QELDialogInit is called:
 * - windows (Qt) when the calling thread is the thread of an existing
 *   QApplication, or when the program asks for windows (a QELModule with
 *   windows set) and a display is available (DISPLAY, WAYLAND_DISPLAY or
 *   QT_QPA_PLATFORM set), in which case the library creates the QApplication;
 * - the terminal otherwise: status lines and captions on stderr, questions
 *   asked on the terminal, and their default answers when stdin is not one.
 * Status functions called without StatusInit use the terminal unless a
 * QApplication exists. */
#ifndef QELUTIL_STATUS_H
#define QELUTIL_STATUS_H

#include <stdint.h>

#include "qelapi.h"
#include "qelutil_utilities.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- What a program supplies for its windows ---- */

#define QEL_ITEM_TEXT 0u           /* a static text */
#define QEL_ITEM_BUTTON 1u         /* a push button sending its id as a command */
#define QEL_ITEM_DEFAULT_BUTTON 2u /* the default push button */

/* One control of the work dialog; coordinates in pixels inside the dialog. */
typedef struct QELDialogItem {
    int32_t id; /* command identifier; 2 is the Cancel button */
    uint32_t kind;
    const char *text;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
} QELDialogItem;

/* The layout of the work dialog. */
typedef struct QELDialogTemplate {
    const char *caption;
    int32_t width;
    int32_t height;
    uint32_t itemCount;
    const QELDialogItem *items;
} QELDialogTemplate;

/* The module record a program passes where it would pass its instance: the
 * icons of its windows and the layout of its work dialog. */
typedef struct QELModule {
    uint32_t windows;                /* nonzero: use windows when a display is available */
    const char *statusIcon;          /* icon file of the status window, or null */
    const char *dialogIcon;          /* icon file of the work dialog, or null */
    const QELDialogTemplate *dialog; /* null: QELDialogInit can't create its dialog */
} QELModule;

/* Called once when the user confirms cancelling (on the status window's thread). */
typedef void(QEL_CALL *QELStatusCancel)(void);
/* The work of a dialog, run on its own thread; its result is QELDialogInit's. */
typedef int32_t(QEL_CALL *QELDialogWorker)(void *data, QELWindowHandle dialog);
/* A command of the dialog (a button id; 2 also for close requests while the
 * work runs); returns nonzero to keep the dialog open. */
typedef int32_t(QEL_CALL *QELDialogCommand)(int32_t command, QELWindowHandle dialog);
typedef void(QEL_CALL *QELDialogTimer)(QELWindowHandle dialog);

/* ---- Status window ---- */

/* Stores the module, the report window (owner of message boxes while there
 * is no visible status window, receiver of the final report) and the
 * no-wait flag (StatusClose never waits), and chooses windows or terminal. */
QEL_EXPORT void QEL_CALL StatusInit(const QELModule *module, QELWindowHandle reportWindow,
                                    uint32_t noWait);
/* Creates the (hidden) window with "Loading..." as its first line and detail
 * as its second; 1 when it exists, 0 on failure. Lines hold 95 bytes. */
QEL_EXPORT int32_t QEL_CALL StatusOpen(const char *title, const char *detail,
                                       QELStatusCancel cancel);
/* Replaces the first line; shows the window the first time. */
QEL_EXPORT void QEL_CALL StatusSet(const char *text);
/* Message box titled with the window's caption; error icon when error. */
QEL_EXPORT void QEL_CALL StatusMessage(const char *text, uint32_t error);
QEL_EXPORT void QEL_CALL StatusMessageTitle(const char *text, const char *title, uint32_t error);
/* Yes/No question (No the default when defaultNo); the first line shows the
 * question followed by " Yes." or " No.". 1 for Yes. */
QEL_EXPORT int32_t QEL_CALL StatusAsk(const char *question, uint32_t defaultNo);
/* Handles pending events; nonzero once the window has been closed. */
QEL_EXPORT int32_t QEL_CALL StatusCheck(void);
/* One cancel request: asks "Do you want to cancel?" unless already
 * cancelled, calls the cancel callback on Yes; returns the cancelled flag. */
QEL_EXPORT int32_t QEL_CALL StatusDoCancel(void);
/* The status window while it is visible, else the report window. */
QEL_EXPORT QELWindowHandle QEL_CALL StatusGetHWND(void);
/* Sends the report "caption - detail\r\n  first line" (tag 4660) to the
 * report window; with wait (and no no-wait) on a visible window shows
 * "&Done" and returns when the user presses it; closes the window. */
QEL_EXPORT void QEL_CALL StatusClose(uint32_t wait);

/* ---- Dialog window ---- */

/* Creates the dialog from module->dialog centred over parent, shows it with
 * the show command (0 hidden, 2/6/7 minimised, 3 maximised, else normal),
 * runs worker(data, dialog) on a new thread and the dialog on this one until
 * it is closed. Returns the worker's result, 1 when the dialog closed before
 * the work returned, 0 after "Couldn't create window." when there is no
 * dialog to create. A worker returning 0 leaves the dialog open with its
 * Cancel button (id 2) reading "&Done" and " - Done!" after the caption; any
 * other result closes it. */
QEL_EXPORT int32_t QEL_CALL QELDialogInit(const QELModule *module, QELWindowHandle parent,
                                          void *data, int32_t show, int32_t autoClose,
                                          QELDialogWorker worker, QELDialogCommand command);
/* Flags: bits 0-4 the default button code, bits 5-7 the button set (1 adds
 * Cancel). Message: OK (+Cancel), the second button default for code 2;
 * 0 for OK, 2 otherwise. Ask: Yes, No (+Cancel), default No for code 0,
 * Cancel for 2 (when shown), else Yes; 1 Yes, 0 No, 2 Cancel. Any thread. */
QEL_EXPORT int32_t QEL_CALL QELDialogMessage(const char *text, uint32_t flags);
QEL_EXPORT int32_t QEL_CALL QELDialogAsk(const char *question, uint32_t flags);
/* Calls timer(dialog) every interval milliseconds on the dialog's thread. */
QEL_EXPORT void QEL_CALL QELDialogSetTimer(QELDialogTimer timer, uint32_t interval);
/* Sets the text of the dialog's item id (any thread; the terminal form
 * prints it). */
QEL_EXPORT void QEL_CALL QELDialogSetItemText(QELWindowHandle dialog, int32_t id, const char *text);

#ifdef __cplusplus
}
#endif

#endif
