// Dialog units: a quarter of the font's average character width across and
// an eighth of its height down, as dialog templates give their sizes.
#pragma once

#include <QFont>
#include <QRect>

namespace qel::launcher::ui {

QRect DialogUnitsToPixels(const QFont &font, int x, int y, int w, int h);

inline int DialogUnitsAcross(const QFont &font, int units) {
    return DialogUnitsToPixels(font, 0, 0, units, 0).width();
}

}  // namespace qel::launcher::ui
