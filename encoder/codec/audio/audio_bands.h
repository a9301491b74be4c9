// The critical bands of an audio stream on the transform's bin scale.
#pragma once

#include <cstdint>

#include "codec/audio/audio_tables.h"

namespace tavi::audio {

// Fills edges[0..B] with the band limits in bins (0 to n/2) of an n-value
// block of a stream of sampleRate x channels interleaved values and returns
// B. Bands follow the interleaved stream's frequency scale: a band is kept
// while its start frequency lies below half the interleaved rate.
uint32_t audioBandEdges(uint32_t sampleRate, uint32_t channels, uint32_t n,
                        uint32_t (&edges)[kMaxBands + 1]);

// The 29-bit float that carries a block's first two coefficients: the number
// D of significant bits of the integer part in bits 0-4, a 23-bit mantissa
// |v| x 2^(23-D) in bits 5-27, the sign in bit 28. |v| must stay below 2^23.
uint32_t packFloat29(float value);
float unpackFloat29(uint32_t bits);

// Quantiser step of a coded 8-bit step index.
float stepOfIndex(uint32_t index);

}  // namespace tavi::audio
