// The work dialog as a Qt widget.
#pragma once

#include <memory>

#include "platform/dialog_window.h"

namespace qel::platform::qt {

std::unique_ptr<DialogWindow> makeQtDialogWindow();

}  // namespace qel::platform::qt
