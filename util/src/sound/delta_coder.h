// The delta coding of a packet's samples: each sample predicted by the
// previous reconstructed sample of its channel, the difference coarsened by
// the level's mask while the error stays within its threshold, the coded
// differences written with 8-bit Huffman trees built for the packet.
#pragma once

#include <cstdint>

#include "qelfile.h"
#include "qelutil_huffman.h"
#include "sound/delta_level.h"

namespace qel::sound {

struct SampleFormat {
    uint32_t bits;      // 8 or 16
    uint32_t channels;  // 1 or 2
    uint32_t frameBytes() const { return bits / 8 * channels; }
    // Trees in use: one per channel and byte of a sample.
    uint32_t trees() const { return bits / 8 * channels; }
};

// Flags of the bit stream: data present, stereo, 16-bit.
inline uint32_t deltaFlags(SampleFormat format) {
    return 1u | (format.channels == 2 ? 2u : 0u) | (format.bits == 16 ? 4u : 0u);
}

// Calls visit(tree, value) for every coded byte after the first frame, in
// stream order, and returns nothing; the same walk serves counting and
// coding, so both passes see the same deltas.
template <class Visit>
void walkDeltas(const uint8_t *samples, uint32_t frames, SampleFormat format, DeltaLevel level,
                Visit visit);

// Writes the bit stream of frames whole frames (at least one) to out with
// trees[0 .. format.trees() - 1], then aligns out to a byte.
void writeDeltaStream(QELFileHandle *out, HuffTree *const (&trees)[4], const uint8_t *samples,
                      uint32_t frames, SampleFormat format, DeltaLevel level);

// ---- the walk ----

namespace detail {

inline uint32_t absoluteDifference(int32_t a, int32_t b) {
    return static_cast<uint32_t>(a > b ? a - b : b - a);
}

// The delta coded for x after prev: d, or d AND mask when that stays close
// enough. In mono the reconstruction wraps like the decoder's; in stereo the
// unwrapped sum is judged, so a masked delta that would wrap is refused.
inline uint32_t codedDelta8(uint32_t prev, uint32_t x, bool stereo, DeltaLevel level) {
    const uint32_t d = (x - prev) & 0xFF;
    const uint32_t m = d & level.mask;
    const uint32_t sum = m + prev;
    const uint32_t reconstruction = stereo ? sum : sum & 0xFF;
    const uint32_t error =
        absoluteDifference(static_cast<int32_t>(reconstruction), static_cast<int32_t>(x));
    return error > level.threshold ? d : m;
}

inline uint32_t codedDelta16(uint32_t prev, uint32_t x, DeltaLevel level) {
    const uint32_t d = (x - prev) & 0xFFFF;
    const uint32_t m = d & level.mask;
    const auto reconstruction = static_cast<int16_t>(static_cast<uint16_t>(m + prev));
    const auto sample = static_cast<int16_t>(static_cast<uint16_t>(x));
    return absoluteDifference(reconstruction, sample) > level.threshold ? d : m;
}

}  // namespace detail

template <class Visit>
void walkDeltas(const uint8_t *samples, uint32_t frames, SampleFormat format, DeltaLevel level,
                Visit visit) {
    const uint32_t channels = format.channels;
    const bool stereo = channels == 2;
    if (format.bits == 8) {
        uint32_t prev[2] = {samples[0], stereo ? samples[1] : 0u};
        for (uint32_t f = 1; f < frames; ++f) {
            for (uint32_t c = 0; c < channels; ++c) {
                const uint32_t m =
                    detail::codedDelta8(prev[c], samples[f * channels + c], stereo, level);
                visit(c, m);
                prev[c] = (prev[c] + m) & 0xFF;
            }
        }
        return;
    }
    auto sampleAt = [samples](uint32_t index) {
        return static_cast<uint32_t>(samples[2 * index] | samples[2 * index + 1] << 8);
    };
    uint32_t prev[2] = {sampleAt(0), stereo ? sampleAt(1) : 0u};
    for (uint32_t f = 1; f < frames; ++f) {
        for (uint32_t c = 0; c < channels; ++c) {
            const uint32_t m = detail::codedDelta16(prev[c], sampleAt(f * channels + c), level);
            visit(2 * c, m & 0xFF);
            visit(2 * c + 1, m >> 8);
            prev[c] = (prev[c] + m) & 0xFFFF;
        }
    }
}

}  // namespace qel::sound
