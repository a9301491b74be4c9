// The status window on a terminal: the caption and detail once, then each
// new first line whenever events are handled (rewritten in place on a
// terminal, one per line otherwise).
#include <string>

#include "platform/terminal_windows.h"
#include "terminal_text.h"
#include "terminal_windows_internal.h"

namespace qel::platform {

namespace {

class TerminalStatusWindow final : public StatusWindow {
public:
    explicit TerminalStatusWindow(const TerminalStreams &streams) : io_(streams) {}
    ~TerminalStatusWindow() override {
        if (events_) destroy();
    }

    bool create(std::string_view title, std::string_view detail, std::string_view, std::string_view,
                Events &events) override {
        title_ = title;
        detail_ = detail;
        events_ = &events;
        handle_ = registerWindow();
        return true;
    }
    WindowHandle handle() const override { return handle_; }
    std::string caption() const override { return title_; }
    bool visible() const override { return shown_; }
    bool minimized() const override { return false; }

    void show() override {
        if (shown_) return;
        shown_ = true;
        pending_ = false;  // the line before showing ("Loading...") is replaced at once
        std::fprintf(io_.out, "%s - %s\n", title_.c_str(), detail_.c_str());
        std::fflush(io_.out);
    }

    void setStatusLine(std::string_view text) override {
        if (text == line_) return;
        line_ = text;
        pending_ = true;  // printed when events are handled
    }

    void setButtonText(std::string_view text) override { button_ = text; }
    void activate() override {}

    void beforeMessage() override {
        // A line still waiting is what the message box is about to say.
        pending_ = false;
        endLine();
    }

    void processEvents() override {
        if (shown_ && pending_) printLine();
    }

    void waitForUser() override {
        if (!events_) return;
        processEvents();
        endLine();
        if (io_.inIsTerminal) terminal::awaitEnter(io_.in, io_.out, button_);
        events_->buttonPressed();
    }

    void destroy() override {
        processEvents();
        endLine();
        unregisterWindow(handle_);
        events_ = nullptr;
        shown_ = false;
    }

private:
    void printLine() {
        if (io_.outIsTerminal) {
            std::fprintf(io_.out, "\r  %s\033[K", line_.c_str());
            lineOpen_ = true;
        } else {
            std::fprintf(io_.out, "  %s\n", line_.c_str());
        }
        std::fflush(io_.out);
        pending_ = false;
    }

    void endLine() {
        if (lineOpen_) std::fputc('\n', io_.out);
        lineOpen_ = false;
        std::fflush(io_.out);
    }

    TerminalStreams io_;
    Events *events_ = nullptr;
    WindowHandle handle_ = 0;
    std::string title_, detail_, line_, button_ = "&Cancel";
    bool shown_ = false, pending_ = false, lineOpen_ = false;
};

}  // namespace

std::unique_ptr<StatusWindow> makeTerminalStatusWindow(const TerminalStreams &streams) {
    return std::make_unique<TerminalStatusWindow>(streams);
}

}  // namespace qel::platform
