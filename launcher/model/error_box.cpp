/*
 * Shows the launcher's message boxes through the platform layer: errors with an OK button, and
 * questions with Yes and No where only Yes counts as true.
 */
#include "error_box.h"

#include "platform/messages.h"

namespace qel::launcher {

namespace mb = qel::platform::mb;

void ShowErrorBox(std::string_view text) {
    qel::platform::showMessage(text, kErrorTitle, mb::Ok | mb::IconError);
}

bool AskYesNo(std::string_view text, std::string_view title) {
    return qel::platform::showMessage(text, title, mb::YesNo | mb::IconQuestion) ==
           qel::platform::AnswerYes;
}

}  // namespace qel::launcher
