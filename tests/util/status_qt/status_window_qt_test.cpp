// The status and dialog windows as Qt widgets (offscreen), driven like a user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/qt_windows.h"
#include "platform/window_handles.h"
#include "qelutil_status.h"
#include "status/status_session.h"

namespace {

using qel::platform::AnswerNo;
using qel::platform::AnswerYes;

// One text item (id 100) and one default button (id 2) with their positions and sizes.
const QELDialogItem kItems[] = {
    {100, QEL_ITEM_TEXT, "Working...", 10, 10, 200, 20},
    {2, QEL_ITEM_DEFAULT_BUTTON, "&Cancel", 110, 60, 80, 26},
};
// Caption "Work", a 300 by 110 size, and the two items above.
const QELDialogTemplate kDialog = {"Work", 300, 110, 2, kItems};
const QELModule kModule = {1, nullptr, nullptr, &kDialog};

// A single QApplication made on first use and kept for the whole run; argc and argv are static
// because QApplication holds on to them.
QApplication &application() {
    static int argc = 1;
    static char name[] = "status_window_qt_test";
    static char *argv[] = {name, nullptr};
    static auto *app = new QApplication(argc, argv);
    return *app;
}

QWidget *visibleWindow(const std::function<bool(QWidget *)> &wanted) {
    // Only visible top-level widgets count, so windows that are hidden or already closed are not
    // found.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && wanted(widget)) return widget;
    return nullptr;
}

QWidget *statusWindow() {
    // The status window is recognised by its object name prefix.
    return visibleWindow([](QWidget *w) { return w->objectName().startsWith("QELSTATUS"); });
}

QWidget *workDialog() {
    // A prefix match, so the renamed "Work - Done!" window is found too.
    return visibleWindow([](QWidget *w) { return w->windowTitle().startsWith("Work"); });
}

// Calls step every few milliseconds while a window runs its loop, until it
// answers true.
class Poll {
public:
    // The timer fires only while some Qt event loop runs, such as StatusClose's wait or a dialog's
    // loop. It stops once step returns true, or when the Poll is destroyed.
    explicit Poll(std::function<bool()> step) : step_(std::move(step)) {
        // Captures this, so a Poll has to stay where it was built for as long as the timer can
        // fire.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (step_()) timer_.stop();
        });
        timer_.start(5);
    }

private:
    std::function<bool()> step_;
    QTimer timer_;
};

struct Report : qel::platform::WindowReceiver {
    void receiveData(const qel::platform::CopyDataBlock &block) override {
        tag = block.tag;
        sender = block.sender;
        text.assign(static_cast<const char *>(block.data), block.count);
    }
    uint32_t tag = 0;
    qel::platform::WindowHandle sender = 0;
    std::string text;
};

class QtWindowsTest : public testing::Test {
protected:
    void SetUp() override {
        // The application must exist before any widget is made.
        application();
        qel::platform::qt::installQtWindows();
        cancels_ = 0;
        commands_.clear();
        // The receiver's handle is passed to StatusInit as the window that receives reports.
        report_ = qel::platform::registerWindow(&reportReceiver_);
    }
    void TearDown() override { qel::platform::unregisterWindow(report_); }

    static void QEL_CALL countCancel() { ++cancels_; }
    static int32_t QEL_CALL recordCommand(int32_t id, QELWindowHandle) {
        commands_.push_back(id);
        return 0;
    }

    static inline int cancels_ = 0;
    static inline std::vector<int32_t> commands_;
    Report reportReceiver_;
    qel::platform::WindowHandle report_ = 0;
};

TEST_F(QtWindowsTest, CancelAnsweredNoThenYesCallsTheCallbackOnce) {
    qel::platform::ScriptedMessageBoxes boxes;
    boxes.answerNext(AnswerNo);
    boxes.answerNext(AnswerYes);
    // The two scripted answers are used in order: No for the first click, Yes for the second.
    StatusInit(&kModule, report_, 0);
    ASSERT_EQ(StatusOpen("A", "B", countCancel), 1);
    EXPECT_EQ(statusWindow(), nullptr);  // hidden until the first line is set
    StatusSet("C");
    QWidget *window = statusWindow();
    ASSERT_NE(window, nullptr);
    // While open, StatusGetHWND gives the status window's own handle.
    EXPECT_EQ(StatusGetHWND(), qel::util::statusSession().window()->handle());
    auto *button = window->findChild<QPushButton *>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "&Cancel");

    // The first click is answered No: the callback does not run, and the question and answer
    // become the status line.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(cancels_, 0);
    EXPECT_EQ(qel::util::statusSession().statusLine(), "Do you want to cancel? No.");
    // Nothing is cancelled yet, so StatusCheck reports 0.
    EXPECT_EQ(StatusCheck(), 0);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(cancels_, 1);
    // Once cancelled, StatusDoCancel answers 1 without another box, so only two boxes were shown.
    EXPECT_EQ(StatusDoCancel(), 1);  // already cancelled: no more questions
    EXPECT_EQ(cancels_, 1);
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Do you want to cancel?");
    // The box is captioned with the title given to StatusOpen.
    EXPECT_EQ(shown[0].caption, "A");
    StatusClose(0);
    EXPECT_EQ(statusWindow(), nullptr);
}

TEST_F(QtWindowsTest, CloseWithWaitShowsDoneAndReportsToTheOwner) {
    StatusInit(&kModule, report_, 0);
    ASSERT_EQ(StatusOpen("A", "B", nullptr), 1);
    StatusSet("C");
    QString labelWhenPressed;
    // The press can only happen inside StatusClose's wait loop; until the window is visible the
    // step returns false and keeps polling.
    Poll press([&] {
        QWidget *window = statusWindow();
        if (!window) return false;
        auto *button = window->findChild<QPushButton *>();
        // The label is read at press time, showing it had changed to "&Done".
        labelWhenPressed = button->text();
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    });
    StatusClose(1);  // returns only once Done is pressed
    EXPECT_EQ(labelWhenPressed, "&Done");
    EXPECT_EQ(statusWindow(), nullptr);
    // The tag is compared with the number as it stands.
    EXPECT_EQ(reportReceiver_.tag, 4660u);
    EXPECT_NE(reportReceiver_.sender, 0u);
    EXPECT_EQ(reportReceiver_.text, std::string("A - B\r\n  C", 11));  // terminator counted
}

TEST_F(QtWindowsTest, CloseWithNoWaitReturnsAtOnce) {
    // A third argument of 1 makes StatusClose(1) return without waiting for Done.
    StatusInit(&kModule, report_, 1);
    ASSERT_EQ(StatusOpen("A", "B", nullptr), 1);
    StatusSet("C");
    bool pressed = false;
    Poll press([&] {
        if (QWidget *window = statusWindow()) window->findChild<QPushButton *>()->click();
        // pressed becomes true only if a timer tick ran, which would need an event loop during
        // StatusClose.
        pressed = true;
        return true;
    });
    StatusClose(1);
    EXPECT_FALSE(pressed);  // nothing waited for the user
    EXPECT_EQ(statusWindow(), nullptr);
    EXPECT_EQ(reportReceiver_.text, std::string("A - B\r\n  C", 11));
}

// Atomic, because the worker thread reads it while the poll step sets it.
std::atomic<bool> mayFinish{false};

// The work holds until the scripted user allows it, so the close attempt happens while the work is
// still running.
int32_t QEL_CALL workThenZero(void *, QELWindowHandle) {
    while (!mayFinish) QThread::msleep(1);
    return 0;
}

TEST_F(QtWindowsTest, WorkerReturningZeroLeavesTheDialogOpenAsDone) {
    mayFinish = false;
    // The scripted user moves through these stages in order, one step per timer tick.
    enum { Closing, Working, Finishing } stage = Closing;
    QString buttonText;
    Poll user([&] {
        QWidget *dialog = workDialog();
        if (!dialog) return false;
        switch (stage) {
            case Closing:  // closing while the work runs: refused, the program hears Cancel
                dialog->close();
                stage = Working;
                return false;
            case Working:
                // Waits until the refused close has left the dialog visible and has produced
                // exactly one command 2.
                if (!dialog->isVisible() || commands_ != std::vector<int32_t>{2}) return false;
                mayFinish = true;
                stage = Finishing;
                return false;
            case Finishing:
                // The title changes to "Work - Done!" only after the work has returned 0.
                if (dialog->windowTitle() != "Work - Done!") return false;
                // The button is found by the object name built from its item id, 2.
                auto *done = dialog->findChild<QPushButton *>("item2");
                buttonText = done->text();
                QTest::mouseClick(done, Qt::LeftButton);
                return true;
        }
        return true;
    });
    // The call returns the work's result, 0, only after Done is clicked.
    EXPECT_EQ(QELDialogInit(&kModule, 0, nullptr, 1, 0, workThenZero, recordCommand), 0);
    EXPECT_EQ(buttonText, "&Done");
    // Two commands with id 2: one from the refused close and one from Done.
    EXPECT_EQ(commands_, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(workDialog(), nullptr);
}

int32_t QEL_CALL returnFive(void *, QELWindowHandle dialog) {
    // The work can change item text through the dialog handle it is given.
    QELDialogSetItemText(dialog, 100, "Nearly there");
    return 5;
}

TEST_F(QtWindowsTest, WorkerReturningFiveClosesTheDialog) {
    // The work's 5 is returned, no command is recorded, and the dialog closes on its own.
    EXPECT_EQ(QELDialogInit(&kModule, 0, nullptr, 1, 0, returnFive, recordCommand), 5);
    EXPECT_TRUE(commands_.empty());
    EXPECT_EQ(workDialog(), nullptr);
}

TEST_F(QtWindowsTest, NoDialogTemplateMeansNoDialog) {
    qel::platform::ScriptedMessageBoxes boxes;
    const QELModule bare = {1, nullptr, nullptr, nullptr};
    // Without a template the call returns 0, not the 5 that returnFive would give, and shows one
    // error box.
    EXPECT_EQ(QELDialogInit(&bare, 0, nullptr, 1, 0, returnFive, recordCommand), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Couldn't create window.");
}

std::atomic<int32_t> askAnswer{-1};

int32_t QEL_CALL askFromTheWorker(void *, QELWindowHandle) {
    // Asked from inside the work while the dialog is open; the box is modal.
    askAnswer = QELDialogAsk("Continue?", 0x20);
    return 3;
}

TEST_F(QtWindowsTest, AskWithFlags20OffersYesNoCancelWithNoAsDefault) {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QString title;
    Poll user([&] {
        // Only an active modal QMessageBox is inspected.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) return false;
        buttons = box->standardButtons();
        defaultButton = box->standardButton(box->defaultButton());
        title = box->windowTitle();
        // Cancel is clicked, so the asking call returns 2.
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
        return true;
    });
    EXPECT_EQ(QELDialogInit(&kModule, 0, nullptr, 1, 0, askFromTheWorker, recordCommand), 3);
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(defaultButton, QMessageBox::No);
    // The box is titled with the dialog's caption.
    EXPECT_EQ(title, "Work");
    EXPECT_EQ(askAnswer.load(), 2);  // Cancel
}

}  // namespace
