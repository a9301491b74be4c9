// The state of a dialog's controls, by id: whether a check or option is on,
// a field's text, a combo's or list's selected entry, and whether the control
// is enabled and shown. Options of one set exclude each other.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dialog_layout.h"

namespace qel::launcher::dialogs {

struct ControlState {
    ControlKind kind = ControlKind::Label;
    int set = 0;  // options
    bool on = false;
    std::string text;                // fields; captions
    int index = 0;                   // combos and lists: the selected entry (-1: none)
    std::vector<std::string> items;  // combos and lists
    bool enabled = true;
    bool visible = true;
};

class DialogControls {
public:
    // Every control of the layout with an id, in its first state: empty,
    // off, the first entry of a combo selected, enabled and shown.
    explicit DialogControls(const DialogLayout &layout);

    bool Has(int id) const { return states_.count(id) != 0; }
    const ControlState &State(int id) const { return states_.at(id); }
    const std::map<int, ControlState> &All() const { return states_; }

    bool IsOn(int id) const { return State(id).on; }
    // Turning an option on turns the other options of its set off.
    void SetOn(int id, bool on);
    void Toggle(int id) { SetOn(id, !IsOn(id)); }
    // Of several options, the one that is on (0 when none is).
    int SelectedOf(std::initializer_list<int> options) const;

    const std::string &Text(int id) const { return State(id).text; }
    // The text without blanks at either end.
    std::string Trimmed(int id) const;
    void SetText(int id, std::string text) { states_.at(id).text = std::move(text); }

    int Index(int id) const { return State(id).index; }
    // An index beyond the list selects a combo's first entry, and nothing in
    // a list box.
    void SetIndex(int id, int index);
    void SetItems(int id, std::vector<std::string> items);

    bool Enabled(int id) const { return State(id).enabled; }
    void Enable(int id, bool enabled) { states_.at(id).enabled = enabled; }
    // Every control whose id lies in [first, last].
    void EnableRange(int first, int last, bool enabled);
    bool Visible(int id) const { return State(id).visible; }
    void Show(int id, bool visible) { states_.at(id).visible = visible; }

private:
    std::map<int, ControlState> states_;
};

}  // namespace qel::launcher::dialogs
