// The details of one frame, picked by a double-click on the chart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frame_index.h"

namespace qel::analysis {

// The frame number under pixel column x of a plot area that starts at
// plotLeft, is plotWidth pixels wide and shows X values xMin to xMax: the X
// value 5 pixels to the right of x, truncated.
int64_t FrameAtPixel(double x, double plotLeft, double plotWidth, double xMin, double xMax);

// "Frame: 5  Size: 10000  Bytes per second: 300030  Key frame: Yes" for a
// frame n from 1 to FrameCount; nothing for any other n.
std::optional<std::string> FrameDetailsText(const TFrameIndex &index, int64_t n);

}  // namespace qel::analysis
