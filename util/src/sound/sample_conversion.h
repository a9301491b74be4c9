// Conversions between channel counts and sample widths.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qel::sound {

// frames frames of inChannels interleaved values to outChannels (1 or 2):
// mono is the average of all input channels (rounded down), stereo from mono
// repeats the value, stereo from more channels keeps the first two.
void convertChannels(const int16_t *in, uint32_t inChannels, int16_t *out, uint32_t outChannels,
                     size_t frames);

// count 16-bit values to bytes: 16 bits little-endian, or 8 bits unsigned
// (rounded to the nearest step; an 8-bit input comes back exactly).
void storeSamples(const int16_t *in, size_t count, uint32_t bits, uint8_t *out);

// The byte pattern of silence: 0x80 for 8-bit samples, 0 for 16-bit ones.
inline uint8_t silenceByte(uint32_t bits) {
    return bits == 8 ? 0x80 : 0x00;
}

}  // namespace qel::sound
