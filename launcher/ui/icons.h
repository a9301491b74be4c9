// The launcher's two icons, drawn rather than loaded: "QELVID" (the main
// format: a film frame with a Tavi "T" and a play mark) and "ZRVVID" (the
// older palette format: a film frame with a "Z" over palette squares).
#pragma once

#include <QIcon>
#include <QImage>
#include <string_view>

namespace qel::launcher::ui {

QImage DrawTaviIcon(int size);
QImage DrawZarvelIcon(int size);

// The icon of a name from the panel's table ("QELVID" or "ZRVVID"), in the
// sizes a window and a button use.
QIcon IconNamed(std::string_view name);

}  // namespace qel::launcher::ui
