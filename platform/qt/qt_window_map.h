// Which Qt widget a window handle belongs to (GUI thread only), so a dialog
// can be centred over its parent.
#pragma once

#include <QWidget>

#include "platform/window_handles.h"

namespace qel::platform::qt {

void rememberWidget(WindowHandle handle, QWidget *widget);
void forgetWidget(WindowHandle handle);
QWidget *widgetOf(WindowHandle handle);

// Moves widget so that its centre is over parent's (or the screen's).
void centreOver(QWidget &widget, QWidget *parent);

}  // namespace qel::platform::qt
