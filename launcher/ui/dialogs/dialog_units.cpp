/*
 * Converts a rectangle in dialog units to pixels of a given font, measuring the average letter
 * width over 52 Latin letters and the line height.
 */
#include "dialog_units.h"

#include <QFontMetrics>
#include <QString>

namespace qel::launcher::ui {

QRect DialogUnitsToPixels(const QFont &font, int x, int y, int w, int h) {
    const QFontMetrics metrics(font);
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double across = metrics.horizontalAdvance(alphabet) / 52.0 / 4.0;
    const double down = metrics.height() / 8.0;
    const auto left = int(x * across + 0.5), top = int(y * down + 0.5);
    // Both edges are rounded and the size is their difference; with across 1.75, x 4 and w 54 give
    // left 7, right 102, width 95.
    return QRect(left, top, int((x + w) * across + 0.5) - left, int((y + h) * down + 0.5) - top);
}

}  // namespace qel::launcher::ui
