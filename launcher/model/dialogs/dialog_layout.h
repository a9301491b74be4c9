// What a dialog template holds: its controls with their ids, kinds and
// captions, arranged as boxes of rows (a row lists its controls from left to
// right, a group is a framed box of rows), the push buttons down the right
// side under the format's icon, and the size in dialog units. The views lay
// the boxes out; the models keep the controls' state by id.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qel::launcher::dialogs {

enum class ControlKind {
    Label,    // a caption; its mnemonic focuses the control after it in the row
    Field,    // a one-line edit field
    TextBox,  // a multi-line edit field
    Check,    // an automatic check box
    Option,   // an automatic option button of a set
    Combo,    // a drop-down list
    Button,   // a push button inside the boxes
    ListBox,  // a list of lines, one selected
    Group,    // a framed box of rows (an empty title: untitled)
    Panel,    // an unframed box of rows
    Icon,     // the format's icon at the top right (DialogLayout::icons)
};

struct ControlSpec {
    int id = 0;  // 0: a caption or box that no rule touches
    ControlKind kind = ControlKind::Label;
    std::string caption;             // '&' marks the mnemonic
    int width = 0;                   // dialog units; 0: what the row leaves
    int set = 0;                     // options: the set they belong to (the id of its first option)
    bool numeric = false;            // fields that take a whole number only
    int maxLength = 255;             // fields: characters that may be typed
    std::vector<std::string> items;  // combos: the list, filled at opening
    std::vector<std::vector<ControlSpec>> rows;  // groups and panels
};

// Builders that read like a dialog template.
ControlSpec Label(std::string_view caption, int id = 0);
ControlSpec Field(int id, int width = 0);
ControlSpec NumberField(int id, int width = 0);
ControlSpec TextBox(int id);
ControlSpec Check(int id, std::string_view caption);
ControlSpec Option(int id, std::string_view caption, int set);
ControlSpec Combo(int id, std::vector<std::string> items, int width = 0);
ControlSpec Button(int id, std::string_view caption, int width = 0);
ControlSpec ListBox(int id);
ControlSpec Group(std::string_view title, std::vector<std::vector<ControlSpec>> rows, int id = 0);
ControlSpec Panel(std::vector<std::vector<ControlSpec>> rows);

// The standard push buttons.
enum ButtonId : int {
    kOk = 1,
    kCancel = 2,
};

struct ButtonSpec {
    int id;
    std::string caption;
};

struct DialogLayout {
    std::string templateName;   // "TAVICOMP"
    std::string caption;        // the template's caption, until the title is set
    int width = 0, height = 0;  // dialog units
    // Rows of boxes side by side, top to bottom.
    std::vector<std::vector<ControlSpec>> rows;
    // Down the right side; the first is the default button.
    std::vector<ButtonSpec> buttons;
    // Static icon controls at the top right: id and icon name ("QELVID").
    std::vector<std::pair<int, std::string>> icons;
};

// Calls visit for every control of the layout, boxes before their rows.
template <class Visit>
void ForEachControl(const std::vector<std::vector<ControlSpec>> &rows, Visit &&visit) {
    for (const auto &row : rows) {
        for (const ControlSpec &control : row) {
            visit(control);
            ForEachControl(control.rows, visit);
        }
    }
}

// The control with this id, or nullptr.
const ControlSpec *FindControl(const DialogLayout &layout, int id);

}  // namespace qel::launcher::dialogs
