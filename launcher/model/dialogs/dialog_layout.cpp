/*
 * Builders that fill a ControlSpec for each control kind, all through Make, plus a search of a
 * layout by id. Members a builder does not set keep ControlSpec's defaults: maxLength 255, numeric
 * false, set 0.
 */
#include "dialog_layout.h"

namespace qel::launcher::dialogs {

namespace {

ControlSpec Make(int id, ControlKind kind, std::string_view caption = {}, int width = 0) {
    ControlSpec entry;
    entry.id = id;
    entry.kind = kind;
    entry.caption = caption;
    entry.width = width;
    return entry;
}

}  // namespace

ControlSpec Label(std::string_view caption, int id) {
    return Make(id, ControlKind::Label, caption);
}

ControlSpec Field(int id, int width) {
    return Make(id, ControlKind::Field, {}, width);
}

ControlSpec NumberField(int id, int width) {
    // A number field keeps the kind Field; only the numeric flag tells it apart.
    ControlSpec entry = Make(id, ControlKind::Field, {}, width);
    entry.numeric = true;
    return entry;
}

ControlSpec TextBox(int id) {
    return Make(id, ControlKind::TextBox);
}

ControlSpec Check(int id, std::string_view caption) {
    return Make(id, ControlKind::Check, caption);
}

ControlSpec Option(int id, std::string_view caption, int set) {
    ControlSpec entry = Make(id, ControlKind::Option, caption);
    // Every option given the same set value excludes the others when DialogControls::SetOn turns
    // one on.
    entry.set = set;
    return entry;
}

ControlSpec Combo(int id, std::vector<std::string> items, int width) {
    ControlSpec entry = Make(id, ControlKind::Combo, {}, width);
    entry.items = std::move(items);
    return entry;
}

ControlSpec Button(int id, std::string_view caption, int width) {
    return Make(id, ControlKind::Button, caption, width);
}

ControlSpec ListBox(int id) {
    return Make(id, ControlKind::ListBox);
}

ControlSpec Group(std::string_view title, std::vector<std::vector<ControlSpec>> rows, int id) {
    ControlSpec entry = Make(id, ControlKind::Group, title);
    entry.rows = std::move(rows);
    return entry;
}

ControlSpec Panel(std::vector<std::vector<ControlSpec>> rows) {
    // Panels always get id 0, so no rule can reach them and DialogControls keeps no state for
    // them.
    ControlSpec entry = Make(0, ControlKind::Panel);
    entry.rows = std::move(rows);
    return entry;
}

// The search is depth first with boxes before their rows. The visitor cannot stop early, so the
// !found test keeps the first match. Buttons and icons are not in the rows and are never found.
const ControlSpec *FindControl(const DialogLayout &layout, int id) {
    const ControlSpec *found = nullptr;
    ForEachControl(layout.rows, [&](const ControlSpec &control) {
        if (!found && control.id == id) found = &control;
    });
    return found;
}

}  // namespace qel::launcher::dialogs
