/*
 * Applies what the user does to the controls in a fixed order. For a click that is the control's
 * own state, then the exclusive check sets, then the enablers, and last the OnClick hook, so a
 * subclass sees the settled state. Edit and Choose only store their value and run no enablers.
 */
#include "dialog_model.h"

#include <algorithm>

namespace qel::launcher::dialogs {

DialogModel::DialogModel(DialogLayout layout)
    : layout_(std::move(layout)), controls_(layout_), title_(layout_.caption) {}

void DialogModel::Click(int id) {
    if (controls_.State(id).kind == ControlKind::Option)
        controls_.SetOn(id, true);
    else
        controls_.Toggle(id);
    // Only a control that ends up on clears its partners. For the set {516, 517, 518, 519},
    // clicking 517 on turns the other three off, while clicking it off changes nothing else.
    if (controls_.IsOn(id)) {
        for (const std::vector<int> &set : exclusive_) {
            if (std::find(set.begin(), set.end(), id) == set.end()) continue;
            for (int other : set)
                if (other != id) controls_.SetOn(other, false);
        }
    }
    ApplyEnablers();
    OnClick(id);
}

void DialogModel::Edit(int id, std::string text) {
    controls_.SetText(id, std::move(text));
}

void DialogModel::Choose(int id, int index) {
    controls_.SetIndex(id, index);
}

void DialogModel::AddExclusiveChecks(std::vector<int> checks) {
    exclusive_.push_back(std::move(checks));
}

void DialogModel::AddEnabler(int control, int target) {
    enablers_.emplace_back(control, target);
}

void DialogModel::ApplyEnablers() {
    for (const auto &[control, target] : enablers_)
        controls_.Enable(target, controls_.IsOn(control));
}

}  // namespace qel::launcher::dialogs
