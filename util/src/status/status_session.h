// The status window's state and behaviour: the first and detail lines, cancel
// requests and their confirmation, questions and messages, and the final
// report. The window itself (Qt or terminal) only shows and reports events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/window_system.h"
#include "qelutil_status.h"

namespace qel::util {

inline constexpr uint32_t kStatusReportTag = 4660;
inline constexpr uint32_t kStatusRestoredMessage = 2304;

// "QELSTATUS" plus 'A' + bits 12-15, 8-11, 4-7 and 0-3 of the module's address.
std::string statusClassName(const void *module);

class StatusSession final : private platform::StatusWindow::Events {
public:
    ~StatusSession() override;

    void init(platform::WindowSystem &windows, const QELModule *module,
              platform::WindowHandle reportWindow, bool noWait);
    bool initialised() const { return windows_ != nullptr; }

    bool open(std::string_view title, std::string_view detail, QELStatusCancel cancel);
    void set(std::string_view text);
    void message(std::string_view text, bool error);
    void messageTitle(std::string_view text, std::string_view title, bool error);
    bool ask(std::string_view question, bool defaultNo);
    bool check();
    bool doCancel();
    platform::WindowHandle hwnd() const;
    void close(bool wait);

    // The final report for the window as it is now.
    std::string reportText() const;

    const std::string &statusLine() const { return statusLine_; }
    const std::string &detailLine() const { return detailLine_; }
    bool cancelled() const { return cancelled_; }
    uint8_t cancelRequests() const { return cancelRequests_; }
    // The window while it exists (null before open, after close, and once
    // a confirmed close has been seen by check()).
    platform::StatusWindow *window() const { return window_.get(); }

private:
    void buttonPressed() override;
    void closeRequested() override;
    bool mayEndSession() override;
    void restored() override;

    // Counts the window's events in progress on this thread.
    struct EventScope {
        explicit EventScope(StatusSession &s) : session(s) { ++session.eventDepth_; }
        ~EventScope() { --session.eventDepth_; }
        StatusSession &session;
    };

    bool windowUp() const { return window_ && !destroyed_; }
    std::string caption() const;
    void showLine();
    void pump();
    void destroyWindow();
    void dropWindow();

    platform::WindowSystem *windows_ = nullptr;
    const QELModule *module_ = nullptr;
    platform::WindowHandle reportWindow_ = 0;
    bool noWait_ = false;

    std::unique_ptr<platform::StatusWindow> window_;
    bool destroyed_ = false;    // closed by the user; the object waits for check()
    bool quitPending_ = false;  // the closing has not been reported by check() yet
    bool dropLater_ = false;    // the window object goes once its events are over
    int eventDepth_ = 0;
    QELStatusCancel cancel_ = nullptr;
    uint8_t cancelRequests_ = 0;
    bool cancelled_ = false;
    std::string statusLine_ = "Loading...";
    std::string detailLine_;
};

// The process's status session, the one the Status functions work on.
StatusSession &statusSession();

}  // namespace qel::util
