// The status window as a Qt widget.
#pragma once

#include <memory>

#include "platform/status_window.h"

namespace qel::platform::qt {

std::unique_ptr<StatusWindow> makeQtStatusWindow();

}  // namespace qel::platform::qt
