// The Qt window system, and the rule for when it serves.
#include "platform/qt_windows.h"

#include <QApplication>
#include <QThread>

#include "qt_dialog_window.h"
#include "qt_message_boxes.h"
#include "qt_status_window.h"

namespace qel::platform::qt {

namespace {

class QtWindows final : public WindowSystem {
public:
    std::unique_ptr<StatusWindow> makeStatusWindow() override { return makeQtStatusWindow(); }
    std::unique_ptr<DialogWindow> makeDialogWindow() override { return makeQtDialogWindow(); }
};

void createApplication() {
    // Lives for the rest of the process, like a program's own QApplication.
    static int argc = 1;
    static char name[] = "qelutil";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

WindowSystem *probe(bool programWantsWindows) {
    if (QCoreApplication *app = QCoreApplication::instance()) {
        const bool widgets = qobject_cast<QApplication *>(app) != nullptr;
        return widgets && QThread::currentThread() == app->thread() ? &qtWindows() : nullptr;
    }
    if (!programWantsWindows || !displayAvailable()) return nullptr;
    createApplication();
    return &qtWindows();
}

}  // namespace

WindowSystem &qtWindows() {
    static QtWindows instance;
    return instance;
}

void installQtWindows() {
    static auto *boxes = new QtMessageBoxes;  // in use until the very end
    installMessageBoxes(boxes);
    installGraphicalWindows(&probe);
}

}  // namespace qel::platform::qt
