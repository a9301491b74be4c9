// The chart's colours: each series, line and legend label has one.
#pragma once

#include <QColor>

namespace qel::analysis::colours {

inline const QColor kAnimation{0xFF, 0x00, 0x00};  // red: the value of every frame
inline const QColor kAverage{0xFF, 0xFF, 0x00};    // yellow: one-second average
inline const QColor kLine2x{0x00, 0x00, 0xFF};     // blue
inline const QColor kLine4x{0x00, 0xFF, 0x00};     // lime
inline const QColor kLine1x{0x00, 0xFF, 0xFF};     // aqua
inline const QColor kLineDvd{0x80, 0x00, 0x80};    // purple
inline const QColor kKeyFrame{0xFF, 0x00, 0xFF};   // fuchsia

}  // namespace qel::analysis::colours
