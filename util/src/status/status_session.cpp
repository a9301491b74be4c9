/*
 * Drives the single status window. open creates it, set and ask write its status line, message and
 * ask show boxes over it, and close reports to the report window, may wait for a press, and
 * destroys the window. Window events (buttonPressed, closeRequested, mayEndSession, restored) can
 * arrive inside pump and run under EventScope. While eventDepth_ is above zero, open refuses and
 * dropWindow defers freeing the window object. cancelled_, cancelRequests_ and quitPending_ carry
 * a cancel or close from those events to the program's next doCancel, close or check.
 */
#include "status/status_session.h"

#include <cstdint>

#include "platform/messages.h"
#include "status/status_lines.h"

namespace qel::util {

namespace mb = platform::mb;

namespace {
// An answer is appended to the line after a question; 95 minus the 5 bytes of " Yes." leaves room
// for either answer.
constexpr std::string_view kYes = " Yes.", kNo = " No.";
constexpr std::string_view kFallbackCaption = "Error";
}  // namespace

std::string statusClassName(const void *module) {
    // Only the low 16 bits of the module's address are used, one letter A to P per nibble. Low
    // bits 0x1A2B give QELSTATUSBKCL, and a null module gives QELSTATUSAAAA.
    const auto bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(module));
    std::string name = "QELSTATUS";
    for (int shift = 12; shift >= 0; shift -= 4) name += char('A' + ((bits >> shift) & 15));
    return name;
}

StatusSession::~StatusSession() {
    // A window already destroyed by an event is not destroyed twice.
    if (window_ && !destroyed_) window_->destroy();
}

void StatusSession::init(platform::WindowSystem &windows, const QELModule *module,
                         platform::WindowHandle reportWindow, bool noWait) {
    windows_ = &windows;
    module_ = module;
    reportWindow_ = reportWindow;
    noWait_ = noWait;
}

bool StatusSession::open(std::string_view title, std::string_view detail, QELStatusCancel cancel) {
    if (!windows_ || windowUp() || eventDepth_ > 0) return false;  // one window at a time
    // Frees a window object left over from a destroyed window before making a new one.
    window_.reset();
    dropLater_ = destroyed_ = quitPending_ = false;
    cancel_ = cancel;
    detailLine_ = fitLine(detail);
    // A new window starts a new piece of work: earlier cancelling is over.
    cancelled_ = false;
    cancelRequests_ = 0;
    auto window = windows_->makeStatusWindow();
    const char *icon = module_ && module_->statusIcon ? module_->statusIcon : "";
    // On failure window_ stays empty, so the session has no window.
    if (!window || !window->create(title, detailLine_, icon, statusClassName(module_), *this))
        return false;
    window_ = std::move(window);
    statusLine_ = "Loading...";
    window_->setStatusLine(statusLine_);
    pump();
    window_->activate();
    return true;
}

void StatusSession::set(std::string_view text) {
    // A window that is hidden but not minimized is shown on the first status text, with events
    // processed before and after showing.
    if (windowUp() && !window_->minimized() && !window_->visible()) {
        pump();
        window_->show();
        pump();
    }
    statusLine_ = fitLine(text);
    showLine();
    pump();
}

void StatusSession::messageTitle(std::string_view text, std::string_view title, bool error) {
    if (windowUp()) window_->beforeMessage();
    platform::showMessage(text, title, mb::Ok | (error ? mb::IconError : mb::IconInformation));
    // Gives focus back to the window after the box, if the window is shown.
    if (windowUp() && window_->visible()) window_->activate();
    pump();
}

void StatusSession::message(std::string_view text, bool error) {
    messageTitle(text, caption(), error);
}

bool StatusSession::ask(std::string_view question, bool defaultNo) {
    // The line keeps room for the answer that is appended to it.
    statusLine_ = fitLine(question, kStatusLineBytes - kYes.size());
    showLine();
    if (windowUp()) window_->beforeMessage();
    const int answer = platform::showMessage(
        question, caption(), mb::YesNo | mb::IconQuestion | (defaultNo ? mb::DefaultButton2 : 0));
    const bool yes = answer == platform::AnswerYes;
    statusLine_ += yes ? kYes : kNo;
    showLine();
    if (windowUp() && window_->visible()) window_->activate();
    pump();
    return yes;
}

bool StatusSession::check() {
    pump();
    // Consumes the pending close, so only the first check after it returns true.
    if (!quitPending_) return false;
    quitPending_ = false;
    dropWindow();
    return true;
}

bool StatusSession::doCancel() {
    // close watches this count change to notice a press. Counting by one keeps the change visible
    // even when uint8_t wraps.
    ++cancelRequests_;
    // Once cancelled, no further question is asked and true is returned at once.
    if (!cancelled_ && ask("Do you want to cancel?", true)) {
        cancelled_ = true;
        if (cancel_) cancel_();
    }
    return cancelled_;
}

platform::WindowHandle StatusSession::hwnd() const {
    return windowUp() && window_->visible() ? window_->handle() : reportWindow_;
}

std::string StatusSession::reportText() const {
    // For example, caption "Copy", detail "a.wav" and the status line give "Copy - a.wav\r\n
    // Loading...".
    return caption() + " - " + detailLine_ + "\r\n  " + statusLine_;
}

void StatusSession::close(bool wait) {
    if (windowUp()) {
        if (reportWindow_ && platform::windowExists(reportWindow_)) {
            const std::string report = reportText();
            // The size counts the terminating NUL, so the receiver gets a complete C string.
            platform::sendCopyData(reportWindow_,
                                   {window_->handle(), kStatusReportTag,
                                    static_cast<uint32_t>(report.size() + 1), report.c_str()});
        }
        // The loop ends when a press or close raises cancelRequests_ through doCancel, or when the
        // window goes away.
        if (!noWait_ && wait && window_->visible()) {
            cancelled_ = true;  // a press now means Done, not a question
            window_->setButtonText("&Done");
            const uint8_t before = cancelRequests_;
            while (windowUp() && cancelRequests_ == before) window_->waitForUser();
        }
        // The window may already be gone if the user closed it while close was waiting.
        if (windowUp()) destroyWindow();
    }
    // Also frees the object of a window that a close event has already destroyed.
    dropWindow();
    // Cleared so that a check after close doesn't report this closing.
    quitPending_ = false;
}

void StatusSession::buttonPressed() {
    const EventScope scope(*this);
    doCancel();
}

void StatusSession::closeRequested() {
    const EventScope scope(*this);
    doCancel();
    // The window is destroyed only once the user has agreed to cancel; quitPending_ then reaches
    // the next check.
    if (cancelled_ && windowUp()) destroyWindow();
}

bool StatusSession::mayEndSession() {
    const EventScope scope(*this);
    // Ending the session is allowed only once the work is cancelled.
    return doCancel();
}

void StatusSession::restored() {
    const EventScope scope(*this);
    if (reportWindow_ && platform::windowExists(reportWindow_))
        platform::sendWindowMessage(reportWindow_, kStatusRestoredMessage);
}

std::string StatusSession::caption() const {
    const std::string text = window_ ? window_->caption() : std::string();
    return text.empty() ? std::string(kFallbackCaption) : text;
}

void StatusSession::showLine() {
    if (windowUp()) window_->setStatusLine(statusLine_);
}

void StatusSession::pump() {
    if (windowUp()) window_->processEvents();
    // A deferred drop is carried out on the first pump that runs outside any event.
    if (dropLater_ && eventDepth_ == 0) dropWindow();
}

void StatusSession::dropWindow() {
    // Inside one of the window's own events (a cancel callback that closes
    // the window) the object must outlive the event; it goes afterwards.
    dropLater_ = eventDepth_ > 0;
    if (!dropLater_) window_.reset();
}

void StatusSession::destroyWindow() {
    window_->destroy();
    destroyed_ = true;
    // Callers check windowUp first, because window_ is used without a null test.
    quitPending_ = true;
}

}  // namespace qel::util
