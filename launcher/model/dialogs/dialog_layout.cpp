#include "dialog_layout.h"

namespace qel::launcher::dialogs {

namespace {

ControlSpec Make(int id, ControlKind kind, std::string_view caption = {}, int width = 0) {
    ControlSpec spec;
    spec.id = id;
    spec.kind = kind;
    spec.caption = caption;
    spec.width = width;
    return spec;
}

}  // namespace

ControlSpec Label(std::string_view caption, int id) {
    return Make(id, ControlKind::Label, caption);
}

ControlSpec Field(int id, int width) {
    return Make(id, ControlKind::Field, {}, width);
}

ControlSpec NumberField(int id, int width) {
    ControlSpec spec = Make(id, ControlKind::Field, {}, width);
    spec.numeric = true;
    return spec;
}

ControlSpec TextBox(int id) {
    return Make(id, ControlKind::TextBox);
}

ControlSpec Check(int id, std::string_view caption) {
    return Make(id, ControlKind::Check, caption);
}

ControlSpec Option(int id, std::string_view caption, int set) {
    ControlSpec spec = Make(id, ControlKind::Option, caption);
    spec.set = set;
    return spec;
}

ControlSpec Combo(int id, std::vector<std::string> items, int width) {
    ControlSpec spec = Make(id, ControlKind::Combo, {}, width);
    spec.items = std::move(items);
    return spec;
}

ControlSpec Button(int id, std::string_view caption, int width) {
    return Make(id, ControlKind::Button, caption, width);
}

ControlSpec ListBox(int id) {
    return Make(id, ControlKind::ListBox);
}

ControlSpec Group(std::string_view title, std::vector<std::vector<ControlSpec>> rows, int id) {
    ControlSpec spec = Make(id, ControlKind::Group, title);
    spec.rows = std::move(rows);
    return spec;
}

ControlSpec Panel(std::vector<std::vector<ControlSpec>> rows) {
    ControlSpec spec = Make(0, ControlKind::Panel);
    spec.rows = std::move(rows);
    return spec;
}

const ControlSpec *FindControl(const DialogLayout &layout, int id) {
    const ControlSpec *found = nullptr;
    ForEachControl(layout.rows, [&](const ControlSpec &control) {
        if (!found && control.id == id) found = &control;
    });
    return found;
}

}  // namespace qel::launcher::dialogs
