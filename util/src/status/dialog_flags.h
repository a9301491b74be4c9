// The button flags of QELDialogMessage and QELDialogAsk: bits 0-4 name the
// default button, bits 5-7 the button set (1 adds Cancel).
#pragma once

#include <cstdint>

namespace qel::util {

// Message box flags for a question: Yes, No (+Cancel); No is the default for
// code 0, Cancel for code 2 when it is shown, Yes otherwise.
uint32_t askBoxFlags(uint32_t flags);
// 1 Yes, 0 No, 2 Cancel (or a box closed otherwise).
int32_t askResult(int answer);

// Message box flags for a message: OK (+Cancel), Cancel the default for
// code 2 when it is shown.
uint32_t messageBoxFlags(uint32_t flags);
// 0 for OK, 2 otherwise.
int32_t messageResult(int answer);

}  // namespace qel::util
