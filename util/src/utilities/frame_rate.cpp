// MakeFrameRate: a frame-rate setting as a frame time in 1/100000 second.
#include <algorithm>

#include "qelutil_utilities.h"

extern "C" QEL_EXPORT int32_t QEL_CALL MakeFrameRate(int32_t rate) {
    int64_t frameTime;
    if (rate == 0) return 0;
    if (rate > 0) {
        frameTime = 100000 / rate;  // frames per second
    } else if (rate >= -1500) {
        frameTime = -int64_t(rate) * 100;  // milliseconds per frame
    } else {
        frameTime = -int64_t(rate);  // the frame time itself
    }
    // The fastest rate is 20000 frames per second; -2^31 has no positive
    // counterpart in 32 bits and stays at the largest frame time.
    return static_cast<int32_t>(std::clamp<int64_t>(frameTime, 5, INT32_MAX));
}
