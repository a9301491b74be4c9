// Visiting orders of the 64 pixels of an 8x8 block (raster positions,
// row * 8 + column): the coefficient scan of the coefficient and residue
// codings, and the 16 scans of run blocks.
#pragma once

#include <cstdint>

namespace tavi::codec {

inline constexpr int kRunScanCount = 16;

extern const uint8_t kCoefficientScan[64];
extern const uint8_t kRunScans[kRunScanCount][64];

}  // namespace tavi::codec
