// The work dialog: a dialog laid out by the program, run by the calling
// thread while the program's work runs on another. The window shows and
// reports; its owner decides what commands and close requests mean. Two
// forms: Qt widgets and the terminal.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_handles.h"

namespace qel::platform {

struct DialogItem {
    enum Kind : uint32_t { Text = 0, Button = 1, DefaultButton = 2 };
    int32_t id = 0;
    Kind kind = Text;
    std::string text;
    int32_t x = 0, y = 0, width = 0, height = 0;  // pixels
};

struct DialogLayout {
    std::string caption;
    int32_t width = 0, height = 0;
    std::vector<DialogItem> items;
    std::string iconFile;
};

// How the dialog is shown (the values programs pass).
enum class ShowState { Hidden, Normal, Minimized, Maximized };
ShowState showStateOf(int32_t showCommand);

class DialogWindow {
public:
    // Reported on the dialog's thread while it runs.
    class Events {
    public:
        virtual ~Events() = default;
        virtual void command(int32_t id) = 0;  // a button was pressed
        virtual void closeRequested() = 0;     // the window's close command
        virtual bool mayEndSession() = 0;      // the desktop session wants to end
        virtual void timer() = 0;              // the repeating timer fired
    };

    virtual ~DialogWindow() = default;

    // Creates the dialog (not yet shown), centred over parent when that is a
    // window of this process; false on failure.
    virtual bool create(const DialogLayout &layout, WindowHandle parent, Events &events) = 0;
    virtual WindowHandle handle() const = 0;
    virtual std::string caption() const = 0;
    virtual void show(ShowState state) = 0;
    // Runs fn on the dialog's thread; callable from any thread until the
    // dialog object is gone (after destroy, fn is dropped).
    virtual void post(std::function<void()> fn) = 0;
    // The rest is called on the dialog's thread only.
    virtual void setCaption(std::string_view text) = 0;
    virtual void setItemText(int32_t id, std::string_view text) = 0;
    virtual void focusItem(int32_t id) = 0;
    // The dialog stays open for the user to press button id: the windows
    // focus it; the terminal asks for Enter (or presses it at once when
    // nobody can answer) and reports the command.
    virtual void offerButton(int32_t id) = 0;
    virtual void startTimer(uint32_t intervalMs) = 0;
    // Handles events until destroy() has been called.
    virtual void run() = 0;
    virtual void destroy() = 0;
};

}  // namespace qel::platform
