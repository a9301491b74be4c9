// The two terminal windows, made by the terminal window system.
#pragma once

#include <memory>

#include "platform/terminal_windows.h"

namespace qel::platform {

std::unique_ptr<StatusWindow> makeTerminalStatusWindow(const TerminalStreams &streams);
std::unique_ptr<DialogWindow> makeTerminalDialogWindow(const TerminalStreams &streams);

}  // namespace qel::platform
