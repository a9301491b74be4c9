// One run of the work dialog: the dialog on the calling thread, the work on
// its own thread, and the little they share (the result, whether the work
// has returned, whether the dialog closes when it does, and posted calls).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/window_system.h"
#include "qelutil_status.h"

namespace qel::util {

inline constexpr int32_t kCancelButton = 2;

class DialogRun final : public std::enable_shared_from_this<DialogRun>,
                        private platform::DialogWindow::Events {
public:
    DialogRun(QELDialogWorker worker, void *data, QELDialogCommand command, bool autoClose);

    // Creates the dialog, starts the work and runs the dialog until it is
    // closed. The worker's result, 1 when the dialog closed first, or none
    // when the dialog could not be created.
    std::optional<int32_t> run(platform::WindowSystem &windows,
                               const platform::DialogLayout &layout, platform::WindowHandle parent,
                               int32_t showCommand);

    // From any thread, while the dialog exists (ignored afterwards).
    void setTimer(QELDialogTimer timer, uint32_t intervalMs);
    void setItemText(int32_t id, std::string text);

    platform::WindowHandle handle() const { return handle_.load(); }
    // The caption as created (without " - Done!").
    std::string title() const;
    bool workerDone() const { return workerDone_.load(); }

private:
    void workerFinished(int32_t result);
    void workerMessage();
    void destroyDialog();
    // Runs fn on the dialog's thread if the dialog still exists.
    void post(std::function<void(DialogRun &)> fn);

    void command(int32_t id) override;
    void closeRequested() override;
    bool mayEndSession() override;
    void timer() override;

    const QELDialogWorker worker_;
    void *const data_;
    const QELDialogCommand command_;

    mutable std::mutex lock_;
    platform::DialogWindow *view_ = nullptr;  // set while the dialog exists
    std::string title_;
    std::atomic<platform::WindowHandle> handle_{0};
    std::atomic<bool> autoClose_;
    std::atomic<bool> workerDone_{false};
    std::atomic<int32_t> workerResult_{1};
    QELDialogTimer timer_ = nullptr;  // dialog thread only
};

}  // namespace qel::util
