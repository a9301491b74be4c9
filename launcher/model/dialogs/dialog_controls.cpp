/*
 * Keeps one ControlState per control id in an ordered map and updates it. The constructor walks
 * the layout's boxes depth first and seeds a state for each control that has an id, then adds the
 * icons. The setters look ids up with at(), so an id that is not in the layout throws
 * std::out_of_range. SetOn keeps options of one set exclusive by scanning every state.
 */
#include "dialog_controls.h"

#include "switch_text.h"

namespace qel::launcher::dialogs {

DialogControls::DialogControls(const DialogLayout &layout) {
    ForEachControl(layout.rows, [&](const ControlSpec &entry) {
        // Id 0 marks captions and boxes that no rule touches, so they get no state.
        if (entry.id == 0) return;
        ControlState &state = states_[entry.id];
        state.kind = entry.kind;
        state.set = entry.set;
        state.items = entry.items;
        if (entry.kind == ControlKind::Label || entry.kind == ControlKind::Group)
            state.text = entry.caption;
        // List boxes start with nothing selected; combos keep index 0, their first entry.
        if (entry.kind == ControlKind::ListBox) state.index = -1;
    });
    // Icons are not in the rows, so ForEachControl never reaches them; they get a state here so
    // Show can hide one.
    for (const auto &[id, icon] : layout.icons) states_[id].kind = ControlKind::Icon;
}

void DialogControls::SetOn(int id, bool on) {
    ControlState &state = states_.at(id);
    state.on = on;
    if (!on || state.kind != ControlKind::Option) return;
    for (auto &[other, otherState] : states_)
        if (other != id && otherState.kind == ControlKind::Option && otherState.set == state.set)
            otherState.on = false;
}

int DialogControls::SelectedOf(std::initializer_list<int> options) const {
    for (int id : options)
        if (IsOn(id)) return id;
    return 0;
}

std::string DialogControls::Trimmed(int id) const {
    return TrimmedText(Text(id));
}

void DialogControls::SetIndex(int id, int index) {
    ControlState &state = states_.at(id);
    const bool inList = index >= 0 && size_t(index) < state.items.size();
    // For a combo with 3 items, SetIndex(id, 5) selects 0; for a list box it gives -1.
    state.index = inList ? index : state.kind == ControlKind::ListBox ? -1 : 0;
}

void DialogControls::SetItems(int id, std::vector<std::string> items) {
    states_.at(id).items = std::move(items);
}

void DialogControls::EnableRange(int first, int last, bool enabled) {
    // The map is sorted by id, so the walk starts at the first id not below first and stops past
    // last; ids missing from the layout are skipped.
    for (auto it = states_.lower_bound(first); it != states_.end() && it->first <= last; ++it)
        it->second.enabled = enabled;
}

}  // namespace qel::launcher::dialogs
