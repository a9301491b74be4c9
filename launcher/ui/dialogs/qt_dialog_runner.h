// Shows the launcher's dialogs as Qt windows, each modal over the window or
// dialog open below it and centred over that owner. Each dialog gets a
// window handle of its own while it is shown (the tools it starts address
// their reports to it).
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "dialog_view.h"
#include "model/dialogs/dialog_context.h"

namespace qel::launcher::ui {

class QtDialogRunner final : public dialogs::DialogRunner {
public:
    // owner: the main window, owner of the first dialog.
    explicit QtDialogRunner(QWidget *owner) : owner_(owner) {}

    bool Run(dialogs::DialogModel &dialog) override;
    int PopupMenu(dialogs::DialogModel &dialog, int anchor, const std::vector<std::string> &items,
                  int checked) override;

    // Called with each dialog once it is shown (tests work it from there).
    void SetShownHook(std::function<void(DialogView &)> hook) { shown_ = std::move(hook); }
    // The dialog shown on top, or nullptr.
    DialogView *Top() const { return open_.empty() ? nullptr : open_.back(); }

private:
    QPointer<QWidget> owner_;
    std::vector<DialogView *> open_;
    std::function<void(DialogView &)> shown_;
};

}  // namespace qel::launcher::ui
