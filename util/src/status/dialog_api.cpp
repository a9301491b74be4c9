// The dialog window's exported functions. One dialog runs at a time; its
// caption titles the message boxes of QELDialogMessage and QELDialogAsk.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/messages.h"
#include "qelutil_status.h"
#include "status/dialog_flags.h"
#include "status/dialog_run.h"
#include "status/module_layout.h"

using namespace qel::util;

namespace {

// State shared by the exported calls and any threads, guarded by lock: the run now showing and the
// caption used for message boxes.
struct Dialogs {
    std::mutex lock;
    std::shared_ptr<DialogRun> current;
    std::string title;  // the caption of the latest dialog
};

Dialogs &dialogs() {
    static auto *instance = new Dialogs;  // outlives workers still running at exit
    return *instance;
}

// Copies the pointer under the lock, so the caller keeps the run alive even if QELDialogInit swaps
// it meanwhile.
std::shared_ptr<DialogRun> currentRun() {
    std::lock_guard guard(dialogs().lock);
    return dialogs().current;
}

std::string boxTitle() {
    std::lock_guard guard(dialogs().lock);
    // Until a dialog with a template has run, message boxes are titled Error.
    return dialogs().title.empty() ? std::string("Error") : dialogs().title;
}

}  // namespace

extern "C" {

QEL_EXPORT int32_t QEL_CALL QELDialogInit(const QELModule *module, QELWindowHandle parent,
                                          void *data, int32_t show, int32_t autoClose,
                                          QELDialogWorker worker, QELDialogCommand command) {
    // The window system is chosen again on each call from the module's windows flag.
    qel::platform::WindowSystem &windows =
        qel::platform::chooseWindows(programWantsWindows(module));
    const auto layout = dialogLayoutOf(module);
    auto run = std::make_shared<DialogRun>(worker, data, command, autoClose != 0);
    std::shared_ptr<DialogRun> previous;
    {
        std::lock_guard guard(dialogs().lock);
        // The run that was current before is kept here and put back after this run returns.
        previous = std::exchange(dialogs().current, run);
        // The caption is not put back afterwards, so later message boxes keep the latest dialog's
        // title.
        if (layout) dialogs().title = layout->caption;
    }
    const std::optional<int32_t> result =
        layout ? run->run(windows, *layout, parent, show) : std::nullopt;
    {
        std::lock_guard guard(dialogs().lock);
        dialogs().current = previous;
    }
    if (!result) {
        // Flags 0 give a box with OK only.
        QELDialogMessage("Couldn't create window.", 0);
        return 0;
    }
    // The worker's result, or 1 when the dialog closed before the worker returned.
    return *result;
}

QEL_EXPORT int32_t QEL_CALL QELDialogMessage(const char *text, uint32_t flags) {
    return messageResult(
        qel::platform::showMessage(text ? text : "", boxTitle(), messageBoxFlags(flags)));
}

QEL_EXPORT int32_t QEL_CALL QELDialogAsk(const char *question, uint32_t flags) {
    return askResult(
        qel::platform::showMessage(question ? question : "", boxTitle(), askBoxFlags(flags)));
}

QEL_EXPORT void QEL_CALL QELDialogSetTimer(QELDialogTimer timer, uint32_t interval) {
    // Does nothing when no dialog is current.
    if (auto run = currentRun()) run->setTimer(timer, interval);
}

QEL_EXPORT void QEL_CALL QELDialogSetItemText(QELWindowHandle dialog, int32_t id,
                                              const char *text) {
    auto run = currentRun();
    // Text aimed at a handle other than the current dialog's is dropped.
    if (run && run->handle() == dialog) run->setItemText(id, text ? text : "");
}

}  // extern "C"
