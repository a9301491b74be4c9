/*
 * Shows suite message boxes as QMessageBox and turns the clicked button into the suite's answer
 * codes. The flags choose the icon, the set of buttons and the default button. show() picks a
 * route: with no QApplication it uses the terminal form, on the GUI thread it shows the box
 * directly, and from any other thread it makes a blocking queued call onto the GUI thread and
 * waits until the box is closed.
 */
#include "qt_message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include "qt_text.h"

namespace qel::platform::qt {

namespace {

QMessageBox::Icon iconOf(uint32_t flags) {
    // Only the bits in 0xF0 are used to choose the icon; any value other than the four listed
    // gives no icon.
    switch (flags & 0xF0) {
        case mb::IconError:
            return QMessageBox::Critical;
        case mb::IconQuestion:
            return QMessageBox::Question;
        case mb::IconWarning:
            return QMessageBox::Warning;
        case mb::IconInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// The buttons of the box in order, and the answers they give.
struct ButtonSet {
    // Only the first count entries are used; slots that are not initialised are value-initialised.
    QMessageBox::StandardButton buttons[3];
    int answers[3];
    int count;
};

ButtonSet buttonsOf(uint32_t flags) {
    switch (flags & mb::ButtonMask) {
        case mb::OkCancel:
            return {{QMessageBox::Ok, QMessageBox::Cancel}, {AnswerOk, AnswerCancel}, 2};
        case mb::YesNo:
            return {{QMessageBox::Yes, QMessageBox::No}, {AnswerYes, AnswerNo}, 2};
        case mb::YesNoCancel:
            return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
                    {AnswerYes, AnswerNo, AnswerCancel},
                    3};
        default:
            // Any other button value, including plain OK, gives a single OK button.
            return {{QMessageBox::Ok}, {AnswerOk}, 1};
    }
}

int showBox(std::string_view text, std::string_view caption, uint32_t flags) {
    const ButtonSet set = buttonsOf(flags);
    QMessageBox box(iconOf(flags), fromUtf8(caption), fromUtf8(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    QMessageBox::StandardButtons all;
    for (int i = 0; i < set.count; ++i) all |= set.buttons[i];
    box.setStandardButtons(all);
    int defaultIndex = 0;
    // DefaultButton3 is checked first, and a default beyond the set's size falls back, so
    // DefaultButton2 on an OK-only box still leaves OK as the default.
    if ((flags & mb::DefaultButton3) && set.count > 2)
        defaultIndex = 2;
    else if ((flags & mb::DefaultButton2) && set.count > 1)
        defaultIndex = 1;
    box.setDefaultButton(set.buttons[defaultIndex]);
    // Escape (or closing the box) means Cancel, or No, or OK.
    box.setEscapeButton(set.buttons[set.count - 1]);
    box.exec();
    // If no listed button was clicked, the result is the last answer, the same as pressing Escape.
    for (int i = 0; i < set.count; ++i)
        if (box.clickedButton() == box.button(set.buttons[i])) return set.answers[i];
    return set.answers[set.count - 1];
}

}  // namespace

int QtMessageBoxes::show(std::string_view text, std::string_view caption, uint32_t flags) {
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app) return terminal_.show(text, caption, flags);
    if (QThread::currentThread() == app->thread()) return showBox(text, caption, flags);
    // This value is overwritten by the blocking call, which holds this thread until the lambda has
    // run on the GUI thread.
    int answer = defaultAnswer(flags);
    QMetaObject::invokeMethod(
        app, [&] { answer = showBox(text, caption, flags); }, Qt::BlockingQueuedConnection);
    return answer;
}

}  // namespace qel::platform::qt
