/*
 * Keeps a process-wide map from window handles to Qt widgets, held as QPointer so that a deleted
 * widget reads as null. centreOver places a widget's frame centre on a visible parent's frame, or
 * else on the primary screen's available area.
 */
#include "qt_window_map.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <map>

namespace qel::platform::qt {

namespace {
std::map<WindowHandle, QPointer<QWidget>> &widgets() {
    // A function-local static, created on first use.
    static std::map<WindowHandle, QPointer<QWidget>> map;
    return map;
}
}  // namespace

void rememberWidget(WindowHandle handle, QWidget *widget) {
    // Handle 0 is never stored, so widgetOf(0) always gives null.
    if (handle) widgets()[handle] = widget;
}

// Erasing a handle that is not stored has no effect.
void forgetWidget(WindowHandle handle) {
    widgets().erase(handle);
}

QWidget *widgetOf(WindowHandle handle) {
    auto it = widgets().find(handle);
    return it == widgets().end() ? nullptr : it->second.data();
}

void centreOver(QWidget &widget, QWidget *parent) {
    QRect area;
    // A hidden parent is treated the same as no parent.
    if (parent && parent->isVisible()) {
        area = parent->frameGeometry();
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    } else {
        // With no screen at all, the widget keeps its position.
        return;
    }
    // Uses frame geometry, so window decorations count: a 200 by 100 frame over a centre at (640,
    // 400) moves to about (540, 350).
    QRect frame = widget.frameGeometry();
    frame.moveCenter(area.center());
    widget.move(frame.topLeft());
}

}  // namespace qel::platform::qt
