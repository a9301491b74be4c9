// The work dialog on a terminal: its caption and the texts of its static
// items as lines; posted work and the timer run on the dialog's thread.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

#include "terminal_text.h"
#include "terminal_windows_internal.h"

namespace qel::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Prints the caption and the Text items to io_.out as lines, and runs posted work and timer ticks
// in run(). The dialog's thread loops there, taking queued tasks before due ticks. The queue,
// timer and destroyed_ flag are guarded by lock_. The lock is released while a task or the timer
// callback runs.
class TerminalDialogWindow final : public DialogWindow {
public:
    explicit TerminalDialogWindow(const TerminalStreams &streams) : io_(streams) {}
    ~TerminalDialogWindow() override { unregisterWindow(handle_); }

    // Items are keyed by id, so a later item with a repeated id replaces an earlier one. The
    // parent handle is ignored, and creation always succeeds.
    bool create(const DialogLayout &layout, WindowHandle, Events &events) override {
        caption_ = layout.caption;
        for (const DialogItem &item : layout.items) items_[item.id] = item;
        events_ = &events;
        handle_ = registerWindow();
        return true;
    }
    WindowHandle handle() const override { return handle_; }
    std::string caption() const override { return caption_; }

    // Any state other than Hidden counts as shown, and each such call prints the caption again.
    void show(ShowState state) override {
        shown_ = state != ShowState::Hidden;
        if (shown_) printLine(caption_);
    }

    // Work posted after destroy() is dropped. Otherwise tasks queue in order, and a run loop
    // waiting on wake_ is woken.
    void post(std::function<void()> fn) override {
        std::lock_guard guard(lock_);
        if (destroyed_) return;
        tasks_.push_back(std::move(fn));
        wake_.notify_one();
    }

    void setCaption(std::string_view text) override {
        caption_ = text;
        if (shown_) printLine(caption_);
    }

    // An unknown id adds a new item through operator[]. Only items of kind Text are echoed,
    // indented by two spaces.
    void setItemText(int32_t id, std::string_view text) override {
        DialogItem &item = items_[id];
        item.id = id;
        item.text = text;
        if (shown_ && item.kind == DialogItem::Text) printLine("  " + item.text);
    }

    void focusItem(int32_t) override {}

    // The prompt and the command both run later on the dialog's thread. When input is not a
    // terminal, the command follows with no wait.
    void offerButton(int32_t id) override {
        post([this, id] {
            if (io_.inIsTerminal) terminal::awaitEnter(io_.in, io_.out, items_[id].text);
            events_->command(id);
        });
    }

    // An interval of 0 is raised to 1 ms so that nextTick_ always advances. The first tick is due
    // one interval from now, and a second call replaces the schedule.
    void startTimer(uint32_t intervalMs) override {
        std::lock_guard guard(lock_);
        interval_ = std::chrono::milliseconds(intervalMs == 0 ? 1 : intervalMs);
        nextTick_ = Clock::now() + *interval_;
        wake_.notify_one();
    }

    void run() override {
        std::unique_lock guard(lock_);
        while (!destroyed_) {
            if (!tasks_.empty()) {
                std::function<void()> task = std::move(tasks_.front());
                tasks_.pop_front();
                // Unlocking while the task runs lets the task, or other threads, post work or
                // start the timer without deadlocking on lock_.
                guard.unlock();
                task();
                guard.lock();
            } else if (interval_ && Clock::now() >= nextTick_) {
                // The next tick is counted from the previous due time, not from now, so overdue
                // ticks fire back to back. With a 100 ms interval, due at 1000 and checked at
                // 1250, ticks fire for 1000, 1100 and 1200, and the loop then waits until 1300.
                nextTick_ += *interval_;
                guard.unlock();
                events_->timer();
                guard.lock();
            } else if (interval_) {
                wake_.wait_until(guard, nextTick_);
            } else {
                wake_.wait(guard);
            }
        }
    }

    // Queued tasks are discarded. run() returns once the task or tick in progress finishes.
    void destroy() override {
        std::lock_guard guard(lock_);
        destroyed_ = true;
        tasks_.clear();
        wake_.notify_one();
    }

private:
    void printLine(const std::string &text) {
        std::fprintf(io_.out, "%s\n", text.c_str());
        std::fflush(io_.out);
    }

    TerminalStreams io_;
    Events *events_ = nullptr;
    WindowHandle handle_ = 0;
    std::string caption_;
    std::map<int32_t, DialogItem> items_;
    bool shown_ = false;

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::optional<Clock::duration> interval_;
    Clock::time_point nextTick_;
    bool destroyed_ = false;
};

}  // namespace

std::unique_ptr<DialogWindow> makeTerminalDialogWindow(const TerminalStreams &streams) {
    return std::make_unique<TerminalDialogWindow>(streams);
}

}  // namespace qel::platform
