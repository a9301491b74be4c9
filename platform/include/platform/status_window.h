// The status window: a small captioned window with two centred text lines and
// one button, driven by the thread that opened it. The window itself only
// shows and reports; what a press or a close request means is its owner's
// business (the events below). Two forms: Qt widgets and the terminal.
#pragma once

#include <string>
#include <string_view>

#include "platform/window_handles.h"

namespace qel::platform {

class StatusWindow {
public:
    // Reported while the owner lets the window handle its events.
    class Events {
    public:
        virtual ~Events() = default;
        virtual void buttonPressed() = 0;   // the button (Cancel, later Done)
        virtual void closeRequested() = 0;  // the window's close command
        virtual bool mayEndSession() = 0;   // the desktop session wants to end
        virtual void restored() = 0;        // restored after being minimised
    };

    virtual ~StatusWindow() = default;

    // Creates the window hidden, its button reading "&Cancel"; false on
    // failure. iconFile may be empty; className names the window's kind.
    virtual bool create(std::string_view title, std::string_view detail, std::string_view iconFile,
                        std::string_view className, Events &events) = 0;
    virtual WindowHandle handle() const = 0;
    virtual std::string caption() const = 0;
    virtual bool visible() const = 0;
    virtual bool minimized() const = 0;
    // Shows the window normally, in front and active.
    virtual void show() = 0;
    // Replaces the first line and repaints.
    virtual void setStatusLine(std::string_view text) = 0;
    virtual void setButtonText(std::string_view text) = 0;
    // After a message box: in front, active, the button focused, repainted.
    virtual void activate() = 0;
    // Before a message box: lets the box appear cleanly (the terminal ends
    // its current line).
    virtual void beforeMessage() = 0;
    // Handles every waiting event and returns.
    virtual void processEvents() = 0;
    // Waits for the user and handles what comes: the windows wait for the
    // next event; the terminal asks for Enter (or, with nobody to ask,
    // reports the button at once).
    virtual void waitForUser() = 0;
    // Closes the window; no events are reported afterwards.
    virtual void destroy() = 0;
};

}  // namespace qel::platform
