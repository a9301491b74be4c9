// What a program's QELModule record says about its windows.
#pragma once

#include <optional>

#include "platform/dialog_window.h"
#include "qelutil_status.h"

namespace qel::util {

bool programWantsWindows(const QELModule *module);

// The work dialog's layout; none when the module has no dialog template.
std::optional<platform::DialogLayout> dialogLayoutOf(const QELModule *module);

}  // namespace qel::util
