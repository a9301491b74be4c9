// How much information a plane carries: the entropy of its byte values, over
// the whole plane (a key frame) or over the bytes that changed against a
// reference (a frame coded from the one before).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavi::driver {

// Bytes an ideal coder of the counted values would need: with N the total
// count, the sum over every value v with n_v > 0 of n_v x min(-log2(n_v / N),
// 32) bits, divided by 8 and truncated. 0 for an empty histogram.
uint32_t histogramEntropy(const uint32_t (&counts)[256]);

// Entropy of all size bytes of the plane.
uint32_t keyMeasure(const uint8_t *plane, size_t size);

// Entropy of the values of those bytes that differ from the reference byte
// at the same place by more than 2 (the byte's own value is counted).
uint32_t changeMeasure(const uint8_t *plane, const uint8_t *reference, size_t size);

}  // namespace tavi::driver
