// The 64 values of a block in ascending order, for the fill colour and the
// pattern candidates. The plain version makes two counting passes over the
// low and the high four bits (a byte's order is fixed by its value, so this
// is the order a comparison sort gives); the AVX2 version
// (sorted_block_avx2.cpp) runs a sorting network on two registers.
#pragma once

#include <cstdint>

namespace tavi::video {

void sortBlockValues(const uint8_t values[64], uint8_t sorted[64]);

void sortBlockValuesScalar(const uint8_t values[64], uint8_t sorted[64]);
#if defined(__x86_64__) || defined(__i386__)
void sortBlockValuesAvx2(const uint8_t values[64], uint8_t sorted[64]);
#endif

}  // namespace tavi::video
