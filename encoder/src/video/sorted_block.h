// The 64 values of a block in ascending order, for the fill colour and the
// pattern candidates: two counting passes over the low and the high four
// bits (a byte's order is fixed by its value, so this is the order a
// comparison sort gives).
#pragma once

#include <cstdint>

namespace tavi::video {

void sortBlockValues(const uint8_t values[64], uint8_t sorted[64]);

}  // namespace tavi::video
