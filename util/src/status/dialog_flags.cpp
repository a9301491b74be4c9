/*
 * Translates the program's button flags into platform message-box flags, and the boxes' answers
 * back into the program's codes. withCancel reads the button-set field and defaultCode reads the
 * default-button field; both box builders combine them.
 */
#include "status/dialog_flags.h"

#include "platform/messages.h"

namespace qel::util {

namespace mb = platform::mb;

namespace {
bool withCancel(uint32_t flags) {
    // The button-set field must be exactly 1: 0x20 adds Cancel, but 0x40 or 0x60 don't.
    return (flags & 0xE0) == 0x20;
}
uint32_t defaultCode(uint32_t flags) {
    return flags & 0x1F;
}
}  // namespace

uint32_t askBoxFlags(uint32_t flags) {
    const bool cancel = withCancel(flags);
    // For example, flags 0x22 give Yes, No and Cancel with Cancel as the default; 0x02 gives Yes
    // and No with Yes as the default.
    uint32_t box = (cancel ? mb::YesNoCancel : mb::YesNo) | mb::IconQuestion;
    if (defaultCode(flags) == 0)
        box |= mb::DefaultButton2;
    else if (defaultCode(flags) == 2 && cancel)
        box |= mb::DefaultButton3;
    return box;
}

int32_t askResult(int answer) {
    if (answer == platform::AnswerYes) return 1;
    if (answer == platform::AnswerNo) return 0;
    // Any answer other than Yes or No, such as closing the box, counts as Cancel.
    return 2;
}

uint32_t messageBoxFlags(uint32_t flags) {
    const bool cancel = withCancel(flags);
    uint32_t box = (cancel ? mb::OkCancel : mb::Ok) | mb::IconInformation;
    // Code 2 moves the default only when Cancel is shown; otherwise OK stays the default.
    if (cancel && defaultCode(flags) == 2) box |= mb::DefaultButton2;
    return box;
}

int32_t messageResult(int answer) {
    return answer == platform::AnswerOk ? 0 : 2;
}

}  // namespace qel::util
