/*
 * Shows the platform's message boxes as modal QMessageBox dialogs. The flag word is split into an
 * icon, chosen by IconOf, and a set of buttons, chosen by ButtonsOf. Each button carries the
 * platform answer that is returned when it is clicked.
 */
#include "qt_message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace qel::analysis {

namespace mb = qel::platform::mb;

namespace {

QMessageBox::Icon IconOf(uint32_t flags) {
    // Only the bits compared against the mb::Icon values count; any other value gives no icon.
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

struct Button {
    QMessageBox::StandardButton button;
    int answer;
};

// Any button code other than the three listed, plain OK included, gives a single OK button.
std::vector<Button> ButtonsOf(uint32_t flags) {
    using B = QMessageBox;
    switch (flags & mb::ButtonMask) {
        case mb::OkCancel:
            return {{B::Ok, qel::platform::AnswerOk}, {B::Cancel, qel::platform::AnswerCancel}};
        case mb::YesNo:
            return {{B::Yes, qel::platform::AnswerYes}, {B::No, qel::platform::AnswerNo}};
        case mb::YesNoCancel:
            return {{B::Yes, qel::platform::AnswerYes},
                    {B::No, qel::platform::AnswerNo},
                    {B::Cancel, qel::platform::AnswerCancel}};
        default:
            return {{B::Ok, qel::platform::AnswerOk}};
    }
}

}  // namespace

int QtMessageBoxes::show(std::string_view text, std::string_view caption, uint32_t flags) {
    // The box's parent is the application's active window; when there is none, the box has no
    // parent.
    QMessageBox box(IconOf(flags), QString::fromUtf8(caption.data(), qsizetype(caption.size())),
                    QString::fromUtf8(text.data(), qsizetype(text.size())), QMessageBox::NoButton,
                    QApplication::activeWindow());
    const std::vector<Button> buttons = ButtonsOf(flags);
    for (const Button &b : buttons) box.addButton(b.button);
    // DefaultButton2 picks the second button only when there is one. With OkCancel it makes Cancel
    // the default; with a lone OK it falls back to OK.
    const size_t defaultIndex = (flags & mb::DefaultButton2) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[defaultIndex].button);
    box.exec();
    // Matches the clicked button against each standard button the box created.
    for (const Button &b : buttons)
        if (box.clickedButton() == box.button(b.button)) return b.answer;
    // Closed without a button (Escape): the box's cancel answer, else its default.
    return qel::platform::defaultAnswer(flags);
}

}  // namespace qel::analysis
