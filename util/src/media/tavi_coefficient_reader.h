// Reading the coding of a block's AC coefficients.
#pragma once

#include <cstdint>

#include "codec/bit_reader.h"

namespace qel::media {

// Reads one coefficient coding into coefs (raster order); positions it does
// not name keep their values. Always ends: every step of the walk reads at
// least one bit or closes a group, and the groups are finite.
void readCoefficients(tavi::codec::BitReader &in, int16_t coefs[64]);

}  // namespace qel::media
