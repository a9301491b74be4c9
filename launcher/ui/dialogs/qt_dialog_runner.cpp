/*
 * Runs each DialogModel as a DialogView held modally over the topmost open dialog, or the main
 * window when none is open; views are stacked in open_ so nested runs and PopupMenu find the top
 * one. For the run's duration the model gets a registered platform window handle. PopupMenu shows
 * items as checkable actions and returns the chosen index.
 */
#include "qt_dialog_runner.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTimer>

#include "platform/window_handles.h"

namespace qel::launcher::ui {

bool QtDialogRunner::Run(dialogs::DialogModel &dialog) {
    // owner_ is a QPointer, so a deleted main window gives no owner and no centring.
    QWidget *owner = open_.empty() ? owner_.data() : open_.back();
    DialogView view(dialog, owner);
    if (owner) {
        const QRect frame = owner->frameGeometry();
        view.move(frame.x() + (frame.width() - view.width()) / 2,
                  frame.y() + (frame.height() - view.height()) / 2);
    }
    const qel::platform::WindowHandle window = qel::platform::registerWindow();
    dialog.SetWindow(window);
    open_.push_back(&view);
    // The zero-delay timer fires once exec's event loop is running, so the hook sees a shown
    // dialog.
    if (shown_)
        QTimer::singleShot(0, &view, [this, &view] {
            // A copy: the hook may replace itself.
            if (const auto hook = shown_) hook(view);
        });
    const int result = view.exec();
    open_.pop_back();
    // Undoes the setup in reverse order, once exec returns.
    dialog.SetWindow(0);
    qel::platform::unregisterWindow(window);
    return result == QDialog::Accepted;
}

int QtDialogRunner::PopupMenu(dialogs::DialogModel &, int anchor,
                              const std::vector<std::string> &items, int checked) {
    DialogView *view = Top();
    QWidget *button = view ? view->control(anchor) : nullptr;
    QMenu menu(view);
    for (size_t i = 0; i < items.size(); ++i) {
        QAction *action = menu.addAction(QFile::decodeName(QByteArray::fromStdString(items[i])));
        action->setData(int(i));
        action->setCheckable(true);
        action->setChecked(int(i) == checked);
    }
    // Opens 16 pixels right of and above the anchor button's top-left, or at the cursor when there
    // is no view or no such control.
    const QPoint at = button ? button->mapToGlobal(QPoint(16, -16)) : QCursor::pos();
    const QAction *chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

}  // namespace qel::launcher::ui
