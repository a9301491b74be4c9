// The dialogs' "Browse..." buttons: the file choosers put their answer into
// a field, and leave it as it was when the user cancels.
#pragma once

#include <string_view>

#include "dialog_controls.h"
#include "model/names.h"

namespace qel::launcher::dialogs {

// Asks for an output name of kind, starting from the field's text without
// its extension.
void BrowseOutput(DialogControls &controls, int field, OutputKind kind, std::string_view title,
                  std::string_view currentFolder);

// Asks for one existing file (several with multiple) from the browser's file
// types, row typeIndex selected.
void BrowseInput(DialogControls &controls, int field, int typeIndex, bool multiple,
                 std::string_view title, std::string_view currentFolder);

}  // namespace qel::launcher::dialogs
