// A dialog without its window: the controls' state and what the user's
// clicks, typing and buttons do to it. A view shows the state, reports what
// the user did, and closes when a button says so.
#pragma once

#include <string>
#include <vector>

#include "dialog_controls.h"
#include "dialog_layout.h"
#include "platform/window_handles.h"

namespace qel::launcher::dialogs {

// What a push button leaves the dialog to do.
enum class Close { No, Ok, Cancel };

class DialogModel {
public:
    explicit DialogModel(DialogLayout layout);
    virtual ~DialogModel() = default;
    DialogModel(const DialogModel &) = delete;
    DialogModel &operator=(const DialogModel &) = delete;

    const DialogLayout &Layout() const { return layout_; }
    DialogControls &Controls() { return controls_; }
    const DialogControls &Controls() const { return controls_; }
    const std::string &Title() const { return title_; }

    // The dialog's own window handle while it is shown (0 before), which
    // the tools it starts are given as their owner.
    qel::platform::WindowHandle Window() const { return window_; }
    void SetWindow(qel::platform::WindowHandle window) { window_ = window; }

    // ---- What the user does ----
    // A push button (kCancel also stands for the window's close command).
    virtual Close Press(int id) = 0;
    // A check or option clicked: a check turns over, an option is selected;
    // exclusive checks and the fields that options and checks enable follow.
    void Click(int id);
    // A field's text typed or changed by the user.
    virtual void Edit(int id, std::string text);
    // A combo's choice confirmed, or a list box's selection moved.
    virtual void Choose(int id, int index);

protected:
    void SetTitle(std::string title) { title_ = std::move(title); }
    // After the generic part of a click.
    virtual void OnClick(int id) { (void)id; }

    // A set of checks of which at most one stays on.
    void AddExclusiveChecks(std::vector<int> checks);
    // target is enabled exactly while control (a check or option) is on.
    void AddEnabler(int control, int target);
    // Brings every enabler's target in line with its control.
    void ApplyEnablers();

private:
    DialogLayout layout_;
    DialogControls controls_;
    std::string title_;
    qel::platform::WindowHandle window_ = 0;
    std::vector<std::vector<int>> exclusive_;
    std::vector<std::pair<int, int>> enablers_;
};

}  // namespace qel::launcher::dialogs
