// Message boxes as QMessageBox, shown on the GUI thread whichever thread
// asks; the terminal form while there is no QApplication.
#pragma once

#include "platform/messages.h"

namespace qel::platform::qt {

class QtMessageBoxes final : public MessageBoxes {
public:
    int show(std::string_view text, std::string_view caption, uint32_t flags) override;

private:
    TerminalMessageBoxes terminal_;
};

}  // namespace qel::platform::qt
