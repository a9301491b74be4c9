/*
 * Picks the Y axis height from the lines shown and the peak.
 */
#include "y_range.h"

#include <cmath>

namespace qel::analysis {

YAxisRange ComputeYRange(const RateLines &lines, const ShownLines &shown, double peak,
                         bool perSecondMode) {
    double top = 0;
    // A later check overwrites an earlier one; the rates rise from 1x to DVD, so the highest line
    // shown wins.
    if (shown.Line1x) top = lines.Rate1x;
    if (shown.Line2x) top = lines.Rate2x;
    if (shown.Line4x) top = lines.Rate4x;
    if (shown.LineDVD) top = lines.RateDVD;
    if (peak > top) top = peak;
    const double unit = perSecondMode ? 1000 : 500;
    // Rounds top/5 to a whole number, then up to the unit: a top of 300003 gives q = 60001, so
    // 301000.
    const double q = std::trunc(top / 5 + 0.5);
    double maximum = std::trunc((q * 5 + unit - 1) / unit) * unit;
    if (maximum <= 0) maximum = unit;
    return {maximum, maximum / 5};
}

}  // namespace qel::analysis
