// The status window's behaviour, driven through a stand-in window.
#include "status/status_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/window_handles.h"

namespace {

using qel::platform::AnswerNo;
using qel::platform::AnswerYes;
using qel::platform::StatusWindow;

// A window that only records; the test plays the user through events().
struct FakeWindow : StatusWindow {
    // create keeps only the title (as the caption) and the Events object, so a test can later fire
    // restored, mayEndSession, closeRequested or buttonPressed as if they came from the user; it
    // never fails.
    bool create(std::string_view title, std::string_view, std::string_view, std::string_view,
                Events &e) override {
        caption_ = title;
        events = &e;
        return true;
    }
    qel::platform::WindowHandle handle() const override { return 7; }
    std::string caption() const override { return caption_; }
    // Visible only between show() and destroy(), mirroring a real window that has been shown and
    // not yet torn down.
    bool visible() const override { return shown && !destroyed; }
    bool minimized() const override { return false; }
    void show() override { shown = true; }
    void setStatusLine(std::string_view text) override { line = text; }
    void setButtonText(std::string_view text) override { button = text; }
    void activate() override {}
    void beforeMessage() override {}
    void processEvents() override {
        // std::exchange clears onEvents before calling it, so a scripted action runs exactly once,
        // even if that action leads back into processEvents; a later check finds no event.
        if (onEvents) std::exchange(onEvents, nullptr)();
    }
    // Waiting for the user just runs any pending scripted action, so a session that waits for Done
    // returns at once when nothing is scripted.
    void waitForUser() override { processEvents(); }
    void destroy() override { destroyed = true; }

    Events *events = nullptr;
    std::function<void()> onEvents;  // what the user does at the next chance
    // The button label starts as "&Cancel", matching the label a status window starts with in the
    // Qt tests.
    std::string caption_, line, button = "&Cancel";
    bool shown = false, destroyed = false;
};

struct FakeWindows : qel::platform::WindowSystem {
    // Ownership of the window goes to the caller; last is kept only so a test can reach the window
    // the session is using.
    std::unique_ptr<StatusWindow> makeStatusWindow() override {
        auto window = std::make_unique<FakeWindow>();
        last = window.get();
        return window;
    }
    // None of these tests open a dialog, so no dialog window is made.
    std::unique_ptr<qel::platform::DialogWindow> makeDialogWindow() override { return nullptr; }
    FakeWindow *last = nullptr;
};

struct Report : qel::platform::WindowReceiver {
    void receiveData(const qel::platform::CopyDataBlock &block) override {
        // Exactly block.count bytes are kept, so a count that includes the terminator leaves a
        // trailing NUL in the string; the expectations below rely on this.
        texts.emplace_back(static_cast<const char *>(block.data), block.count);
    }
    void receiveMessage(uint32_t message) override { messages.push_back(message); }
    std::vector<std::string> texts;
    std::vector<uint32_t> messages;
};

class StatusSessionTest : public testing::Test {
protected:
    // The session reports to a registered receiver. cancels_ is reset because a static counter
    // outlives each test.
    void SetUp() override {
        reportWindow_ = qel::platform::registerWindow(&report_);
        session_.init(windows_, nullptr, reportWindow_, false);
        cancels_ = 0;
    }
    // The receiver is unregistered so its handle does not outlast the fixture that owns it.
    void TearDown() override { qel::platform::unregisterWindow(reportWindow_); }
    static void countCancel() { ++cancels_; }

    // Static, because countCancel is handed over as a plain function with no object to reach.
    static inline int cancels_ = 0;
    FakeWindows windows_;
    Report report_;
    qel::platform::WindowHandle reportWindow_ = 0;
    qel::util::StatusSession session_;
    // As these tests use it, each answerNext queues the answer for the next message box in order,
    // and shown() lists the boxes asked so far.
    qel::platform::ScriptedMessageBoxes boxes_;
};

TEST_F(StatusSessionTest, RestoringTellsTheReportWindowAndSessionEndFollowsCancelling) {
    ASSERT_TRUE(session_.open("A", "B", countCancel));
    // A restore sends exactly one message to the report window; the value is compared as it
    // stands.
    windows_.last->events->restored();
    EXPECT_EQ(report_.messages, std::vector<uint32_t>{2304});

    // The first request to end the session is declined (No), so the cancel callback must not run;
    // the second is confirmed, and the single count proves the callback ran only then.
    boxes_.answerNext(AnswerNo);
    EXPECT_FALSE(windows_.last->events->mayEndSession());
    boxes_.answerNext(AnswerYes);
    EXPECT_TRUE(windows_.last->events->mayEndSession());
    EXPECT_EQ(cancels_, 1);
}

TEST_F(StatusSessionTest, ClosingTheWindowNeedsAConfirmedCancelAndIsSeenOnce) {
    ASSERT_TRUE(session_.open("A", "B", countCancel));
    session_.set("C");
    FakeWindow *window = windows_.last;
    boxes_.answerNext(AnswerNo);
    // The close request arrives while check() is processing events, just as a user's click would.
    window->onEvents = [&] { window->events->closeRequested(); };
    // A declined cancel means check() reports nothing and the window survives.
    EXPECT_FALSE(session_.check());
    EXPECT_FALSE(window->destroyed);

    boxes_.answerNext(AnswerYes);
    window->onEvents = [&] { window->events->closeRequested(); };
    // A confirmed close makes check() report it, and the window is destroyed and dropped.
    EXPECT_TRUE(session_.check());  // the window is gone
    EXPECT_EQ(session_.window(), nullptr);
    // The close is reported only once; later checks see nothing new.
    EXPECT_FALSE(session_.check());
    // With no status window left, hwnd() falls back to the report window given to init.
    EXPECT_EQ(session_.hwnd(), reportWindow_);
    session_.close(true);  // nothing left to report or wait for
    EXPECT_TRUE(report_.texts.empty());
}

TEST_F(StatusSessionTest, ACancelCallbackMayCloseTheWindowFromInsideItsEvent) {
    // Static, because the cancel lambda must capture nothing to convert to a plain function
    // pointer.
    static qel::util::StatusSession *current;
    current = &session_;
    ASSERT_TRUE(session_.open("A", "B", [] { current->close(false); }));
    session_.set("C");
    boxes_.answerNext(AnswerYes);
    windows_.last->onEvents = [&] { windows_.last->events->buttonPressed(); };
    // The callback closes the session while buttonPressed is still running; the window must be
    // dropped only after that event returns.
    session_.check();
    EXPECT_EQ(session_.window(), nullptr);  // dropped once its event was over
    // 37 bytes: the 36 visible characters plus the terminating NUL.
    EXPECT_EQ(report_.texts,
              std::vector<std::string>{std::string("A - B\r\n  Do you want to cancel? Yes.", 37)});
}

TEST_F(StatusSessionTest, LinesHold95BytesAndTheAnswerAlwaysFits) {
    // A 120-byte detail is cut to the 95-byte limit.
    ASSERT_TRUE(session_.open("A", std::string(120, 'd'), nullptr));
    EXPECT_EQ(session_.detailLine().size(), 95u);
    // 94 bytes plus a two-byte character make 96, one byte over the limit; the character is
    // dropped whole rather than split, leaving 94 bytes.
    session_.set(std::string(94, 'x') + "\xC3\xA9");  // a two-byte character across the end
    EXPECT_EQ(session_.statusLine(), std::string(94, 'x'));
    boxes_.answerNext(AnswerNo);
    // The 200-byte question is cut to 90 bytes so the four-byte " No." still fits within the
    // limit.
    EXPECT_FALSE(session_.ask(std::string(200, 'q'), true));
    EXPECT_EQ(session_.statusLine(), std::string(90, 'q') + " No.");
    EXPECT_EQ(boxes_.shown().back().text, std::string(200, 'q'));  // the box asks it all
}

TEST_F(StatusSessionTest, ANewWindowStartsWithoutTheOldCancel) {
    ASSERT_TRUE(session_.open("A", "B", countCancel));
    // A second open while a window is open fails and leaves the first in place.
    EXPECT_FALSE(session_.open("again", "B", nullptr));  // one window at a time
    boxes_.answerNext(AnswerYes);
    EXPECT_TRUE(session_.doCancel());
    session_.close(false);

    ASSERT_TRUE(session_.open("A", "B", countCancel));
    boxes_.answerNext(AnswerNo);
    // The cancelled state from the closed window does not carry over, so the new window asks
    // again.
    EXPECT_FALSE(session_.doCancel());  // asked again, not already cancelled
    EXPECT_EQ(boxes_.shown().size(), 2u);
    // Two boxes in total, yet the callback counted once: only the Yes for the first window
    // cancelled.
    EXPECT_EQ(cancels_, 1);
}

}  // namespace
