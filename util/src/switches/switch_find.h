// Finding a switch: '/' plus a letter plus the form a reader wants.
#pragma once

namespace qel::util {

enum class SwitchForm {
    Flag,    // the end of the string or a byte from 1 to 47 follows the letter
    Number,  // a digit, or '-' and a digit
    Text,    // any non-blank byte
};

// The '/' of the first candidate, from the left, whose letter (a-z taken as
// A-Z) equals letter and whose next byte has the form; null when none does.
char *findSwitch(char *string, char letter, SwitchForm form);

}  // namespace qel::util
