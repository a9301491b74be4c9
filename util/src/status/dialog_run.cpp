/*
 * Runs the work dialog. run creates the window on the calling thread, starts the worker on a
 * detached thread and runs the window's loop until it ends. Other threads reach the window only
 * through post, which queues a function for the dialog's thread and drops it once view_ is null.
 * When the worker returns, workerFinished stores its result, relabels Cancel as Done or forces an
 * auto-close, and posts workerMessage, which closes the dialog or offers the button. Window events
 * come back through command, closeRequested, mayEndSession and timer.
 */
#include "status/dialog_run.h"

#include <thread>

namespace qel::util {

DialogRun::DialogRun(QELDialogWorker worker, void *data, QELDialogCommand command, bool autoClose)
    : worker_(worker), data_(data), command_(command), autoClose_(autoClose) {}

std::optional<int32_t> DialogRun::run(platform::WindowSystem &windows,
                                      const platform::DialogLayout &layout,
                                      platform::WindowHandle parent, int32_t showCommand) {
    std::unique_ptr<platform::DialogWindow> window = windows.makeDialogWindow();
    // On failure no thread is started and the caller gets no result.
    if (!window || !window->create(layout, parent, *this)) return std::nullopt;
    {
        // Set under lock_ because post reads view_ from other threads.
        std::lock_guard guard(lock_);
        view_ = window.get();
        title_ = window->caption();
        handle_ = window->handle();
    }
    window->show(platform::showStateOf(showCommand));
    // Cleared before the worker starts, so closeRequested treats the work as still running.
    workerDone_ = false;
    std::thread([self = shared_from_this()] {
        // A null worker counts as result 0, so the dialog turns to Done at once.
        const int32_t result = self->worker_ ? self->worker_(self->data_, self->handle()) : 0;
        self->workerFinished(result);
    }).detach();  // the work may outlast the dialog; it holds what it shares
    window->run();
    {
        std::lock_guard guard(lock_);
        // After the loop, posts from a worker that is still running are dropped.
        view_ = nullptr;
    }
    // workerResult_ starts at 1, so a dialog closed before the worker returned yields 1.
    return workerResult_.load();
}

void DialogRun::setTimer(QELDialogTimer timer, uint32_t intervalMs) {
    post([timer, intervalMs](DialogRun &self) {
        self.timer_ = timer;
        // timer_ is written here on the dialog's thread, the only thread that reads it.
        self.view_->startTimer(intervalMs);
    });
}

void DialogRun::setItemText(int32_t id, std::string text) {
    post([id, text = std::move(text)](DialogRun &self) { self.view_->setItemText(id, text); });
}

std::string DialogRun::title() const {
    std::lock_guard guard(lock_);
    return title_;
}

void DialogRun::post(std::function<void(DialogRun &)> fn) {
    std::lock_guard guard(lock_);
    if (!view_) return;
    // The captured shared pointer keeps the run alive until the queued function has run.
    view_->post([self = shared_from_this(), fn = std::move(fn)] {
        if (self->view_) fn(*self);  // the dialog's thread: view_ changes only here
    });
}

// On the worker's thread.
void DialogRun::workerFinished(int32_t result) {
    workerResult_ = result;
    workerDone_ = true;
    // Result 0 keeps the dialog open with the button relabelled Done; any other result closes it.
    if (result == 0) {
        post([](DialogRun &self) {
            self.view_->setItemText(kCancelButton, "&Done");
            self.view_->setCaption(self.title() + " - Done!");
        });
    } else {
        autoClose_ = true;
    }
    // The choice between closing and offering the button is made on the dialog's thread.
    post([](DialogRun &self) { self.workerMessage(); });
}

void DialogRun::workerMessage() {
    if (autoClose_)
        destroyDialog();
    else
        view_->offerButton(kCancelButton);
}

void DialogRun::destroyDialog() {
    platform::DialogWindow *view;
    {
        std::lock_guard guard(lock_);
        view = view_;
        view_ = nullptr;  // from now on nothing more is posted or run
    }
    if (view) view->destroy();
}

void DialogRun::command(int32_t id) {
    // The program's command callback returning 0 closes the dialog; without a callback every
    // command closes it.
    if (!command_ || command_(id, handle()) == 0) destroyDialog();
}

void DialogRun::closeRequested() {
    // While the work runs the close is refused; the program hears of it as
    // a Cancel command. Afterwards closing is the Cancel (Done) command.
    if (!workerDone_) {
        if (command_) command_(kCancelButton, handle());
    } else {
        command(kCancelButton);
    }
}

bool DialogRun::mayEndSession() {
    if (workerDone_) return true;
    // While the work runs, the session may end only if the program answers Cancel with 0 (or has
    // no callback).
    return !command_ || command_(kCancelButton, handle()) == 0;
}

void DialogRun::timer() {
    if (timer_) timer_(handle());
}

}  // namespace qel::util
