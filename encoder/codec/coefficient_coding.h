// Coding of the AC coefficients (scan positions 1..63) of one quantised
// block; the DC travels in a DC bundle and the quantiser level follows the
// coding in the block's side string.
#pragma once

#include <cstdint>

#include "codec/bit_writer.h"

namespace tavi::codec {

// coefs: quantised coefficients in raster order.
void codeCoefficients(BitWriter &out, const int16_t coefs[64]);

// The exact number of bits codeCoefficients writes for coefs.
uint32_t coefficientBits(const int16_t coefs[64]);

}  // namespace tavi::codec
