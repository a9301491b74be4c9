// Quantisation of transformed blocks with one of the 16 quantiser levels.
#pragma once

#include <cstdint>

namespace tavi::codec {

// Smallest DC an inter block may carry: the DC bundle sends a chunk's first
// value as a 10-bit magnitude, so -1024 (a block of -128 differences at
// quantiser 0) is clamped here before anything else sees it.
inline constexpr int16_t kInterDCMin = -1023;

// out[i] = floor((coefs[i] * table[i] + 2^29 - 1) / 2^30), the DC included.
// Returns true when some AC coefficient (raster positions 1..63) is nonzero.
bool quantise(const int32_t coefs[64], const int32_t table[64], int16_t out[64]);

// The same with Q_I[q] for intra blocks, and with Q_P[q] and the inter DC
// clamp for inter blocks (the quantiser of an inter block is always this one).
bool quantiseIntra(const int32_t coefs[64], unsigned q, int16_t out[64]);
bool quantiseInter(const int32_t coefs[64], unsigned q, int16_t out[64]);

// The same, setting bits to coefficientBits(out) (coefficient_coding.h).
bool quantiseIntra(const int32_t coefs[64], unsigned q, int16_t out[64], uint32_t &bits);
bool quantiseInter(const int32_t coefs[64], unsigned q, int16_t out[64], uint32_t &bits);

}  // namespace tavi::codec
