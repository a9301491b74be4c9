// The template "LISTFILE".
#include "list_editor.h"
#include "model/dialogs/dialog_layouts.h"
#include "model/dialogs/layout_parts.h"

namespace qel::launcher::dialogs {

DialogLayout ListFileLayout() {
    using namespace qel::launcher::listfile;
    ControlSpec start = NumberField(kStartField, kNumberWidth);
    ControlSpec end = NumberField(kEndField, kNumberWidth);
    ControlSpec loop = NumberField(kLoopField, kNumberWidth);
    // Each field takes at most 31 characters, the kMaxSwitchValue that IsSwitchValue accepts.
    for (ControlSpec *field : {&start, &end, &loop}) field->maxLength = 31;

    DialogLayout layout;
    layout.templateName = "LISTFILE";
    layout.caption = "List file editor";
    layout.width = 248;
    layout.height = 185;
    // One group: the list box, and below it a row with the three switch fields, each after its
    // label.
    layout.rows = {
        {Group(" List &file contents: ", {{ListBox(kListBox)},
                                          {Panel({{Label("S&tart frame/ms:"), start, Label("&End:"),
                                                   end, Label("T&imes to loop:"), loop}})}})},
    };
    // kOk is labelled "&Close" and the editor answers it by asking about unsaved changes, so there
    // is no separate Cancel button.
    layout.buttons = {{kOk, "&Close"},
                      {kSaveAsButton, "&Save As..."},
                      {kHelpButton, "&Help"},
                      {kAddButton, "&Add..."},
                      {kRemoveButton, "&Remove"},
                      {kDuplicateButton, "Du&plicate"},
                      {kMoveUpButton, "Move &up"},
                      {kMoveDownButton, "Move &down"}};
    return layout;
}

}  // namespace qel::launcher::dialogs
