/*
 * Maps a double-click position to a frame number and formats that frame's size, rate and key-frame
 * state for the information box.
 */
#include "frame_details.h"

#include <cmath>

namespace qel::analysis {

int64_t FrameAtPixel(double x, double plotLeft, double plotWidth, double xMin, double xMax) {
    if (!(plotWidth > 0)) return 0;
    const double value = xMin + (x + 5 - plotLeft) * (xMax - xMin) / plotWidth;
    // A non-finite or huge value would make the conversion to int64_t undefined, so it gives 0
    // instead, which FrameDetailsText rejects as outside the frames.
    if (!(std::fabs(value) < 1e15)) return 0;
    return int64_t(std::trunc(value));
}

std::optional<std::string> FrameDetailsText(const TFrameIndex &index, int64_t n) {
    if (n < 1 || n > index.FrameCount) return std::nullopt;
    // Frame numbers start at 1 and table entries at 0.
    const uint32_t size = index.SizeOf(n - 1);
    return "Frame: " + std::to_string(n) + "  Size: " + std::to_string(size) +
           "  Bytes per second: " + std::to_string(BytesPerSecond(size, index.FrameTime)) +
           "  Key frame: " + std::string(KeyFrameText(index, n));
}

}  // namespace qel::analysis
