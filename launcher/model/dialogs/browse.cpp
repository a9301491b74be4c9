/*
 * Fills a dialog field from the file choosers, changing it only when one returns an answer.
 */
#include "browse.h"

#include "model/file_choosers.h"

namespace qel::launcher::dialogs {

void BrowseOutput(DialogControls &controls, int field, OutputKind kind, std::string_view title,
                  std::string_view currentFolder) {
    std::string name = controls.Text(field);
    // The current name goes to the chooser with its extension emptied, so the chooser starts from
    // the bare name.
    SetExtension(name, "");
    if (AskSaveName(name, kind, title, currentFolder)) controls.SetText(field, name);
}

void BrowseInput(DialogControls &controls, int field, int typeIndex, bool multiple,
                 std::string_view title, std::string_view currentFolder) {
    // When the chooser gives no names back, the field keeps its text.
    if (auto names = AskOpenNames(typeIndex, multiple, title, currentFolder))
        controls.SetText(field, *names);
}

}  // namespace qel::launcher::dialogs
