/*
 * Converts interleaved 16-bit values between channel counts, and stores them as 8-bit unsigned or
 * 16-bit little-endian bytes.
 */
#include "sound/sample_conversion.h"

#include <algorithm>
#include <cstring>

namespace qel::sound {

namespace {

int16_t averageDown(int64_t sum, uint32_t count) {
    const int64_t n = count;
    // Division rounds toward negative infinity: a sum of 3 over 2 gives 1, and a sum of -3 over 2
    // gives -2.
    const int64_t quotient = sum >= 0 ? sum / n : -((-sum + n - 1) / n);
    return static_cast<int16_t>(quotient);
}

}  // namespace

void convertChannels(const int16_t *in, uint32_t inChannels, int16_t *out, uint32_t outChannels,
                     size_t frames) {
    if (inChannels == outChannels) {
        // memmove allows out and in to overlap.
        std::memmove(out, in, frames * inChannels * sizeof(int16_t));
        return;
    }
    for (size_t f = 0; f < frames; ++f) {
        const int16_t *frame = in + f * inChannels;
        if (outChannels == 1) {
            int64_t sum = 0;
            for (uint32_t c = 0; c < inChannels; ++c) sum += frame[c];
            out[f] = averageDown(sum, inChannels);
        } else {
            out[2 * f] = frame[0];
            out[2 * f + 1] = inChannels == 1 ? frame[0] : frame[1];
        }
    }
}

void storeSamples(const int16_t *in, size_t count, uint32_t bits, uint8_t *out) {
    if (bits == 8) {
        for (size_t i = 0; i < count; ++i)
            out[i] = static_cast<uint8_t>(std::min((in[i] + 32768 + 128) >> 8, 255));
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const auto v = static_cast<uint16_t>(in[i]);
        out[2 * i] = static_cast<uint8_t>(v);
        out[2 * i + 1] = static_cast<uint8_t>(v >> 8);
    }
}

}  // namespace qel::sound
