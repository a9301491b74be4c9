// The Y axis: from 0 to the highest line shown or the peak, whichever is
// higher, rounded up to a whole thousand (bytes per second) or five hundred
// (bytes per frame), in five steps.
#pragma once

#include "rate_series.h"

namespace qel::analysis {

struct ShownLines {
    bool Line1x = false;
    bool Line2x = true;
    bool Line4x = false;
    bool LineDVD = false;
};

struct YAxisRange {
    double Maximum;
    double Step;
};

// An empty chart (no line shown, peak 0) still gets one rounding unit, so
// the axis never has zero height.
YAxisRange ComputeYRange(const RateLines &lines, const ShownLines &shown, double peak,
                         bool perSecondMode);

}  // namespace qel::analysis
