/*
 * Reverses the block coder. AudioBlockDecoder reads the two packed floats, one step index per band
 * and the run/width groups, rebuilds the conjugate-symmetric spectrum and transforms it back.
 * AudioBlockJoiner cross-fades the n/16 values shared by consecutive blocks, holding each block's
 * tail until the next arrives. AudioTrackDecoder runs both over a packet until its bytes are used
 * up, then cuts the result to the claimed size.
 */
#include "codec/audio/audio_decoder.h"

#include <algorithm>
#include <cmath>

#include "codec/audio/audio_bands.h"
#include "codec/audio/audio_encoder.h"
#include "codec/bit_reader.h"

namespace tavi {

using namespace audio;

AudioBlockDecoder::AudioBlockDecoder(uint32_t sampleRate, uint32_t channels) {
    // Any other rate or channel count leaves n_ at 0, so valid() is false and decode returns 0
    // without reading.
    if (sampleRate == 0 || sampleRate > 65535 || channels < 1 || channels > 2) return;
    n_ = audioBlockLength(sampleRate, channels);
    channels_ = channels;
    bands_ = audioBandEdges(sampleRate, channels, n_, edges_);
    tables_.resize(fftTableDoubles(n_));
    initFftTables(fft_, n_, tables_.data());
    re_.resize(n_);
    im_.resize(n_);
    spectrum_.resize(n_);
}

namespace {

// Reads the run/width groups of q[2..n-1], dequantised with each value's band
// step, into c. False when the stream ends early.
bool readCoefficients(codec::BitReader &reader, const float *bandSteps, const uint32_t *edges,
                      uint32_t n, float *c) {
    const uint32_t first = 2;
    // Same grouping as the coder: with n 4096, coefficients 2..4095 form 512 groups of 8, the last
    // holding 6 values.
    const uint32_t groups = (n - first + kGroupSize - 1) / kGroupSize;
    uint32_t band = 0;
    for (uint32_t g = 0; g < groups;) {
        uint32_t covered = 1;
        // A set flag bit is followed by a run code; the run's group count comes from kRunGroups,
        // clipped to the groups left, as the writer clips it.
        if (reader.read(1)) covered = std::min(kRunGroups[reader.read(kRunCodeBits)], groups - g);
        const uint32_t width = reader.read(kWidthBits);
        const uint32_t end = std::min(n, first + (g + covered) * kGroupSize);
        // edges are in bins and each bin takes two packed values, so band j covers indices
        // 2*edges[j] up to 2*edges[j+1].
        for (uint32_t i = first + g * kGroupSize; i < end; ++i) {
            while (i >= 2 * edges[band + 1]) ++band;
            float value = 0.0f;
            if (width > 0) {
                const uint32_t magnitude = reader.read(width);
                if (magnitude != 0) {
                    value = static_cast<float>(magnitude) * bandSteps[band];
                    // The sign bit is present only for a nonzero magnitude.
                    if (reader.read(1)) value = -value;
                }
            }
            c[i] = value;
        }
        // Running out is checked once per run, after all its reads.
        if (reader.exhausted()) return false;
        g += covered;
    }
    return true;
}

}  // namespace

size_t AudioBlockDecoder::decode(const uint8_t *data, size_t size, float *values) {
    if (!valid()) return 0;
    codec::BitReader reader(data, size);
    float *c = spectrum_.data();
    c[0] = unpackFloat29(reader.read(kFloatBits));
    c[1] = unpackFloat29(reader.read(kFloatBits));
    float steps[kMaxBands];
    for (uint32_t j = 0; j < bands_; ++j) steps[j] = stepOfIndex(reader.read(kStepIndexBits));
    if (reader.exhausted() || !readCoefficients(reader, steps, edges_, n_, c)) return 0;

    // Rebuild the whole conjugate-symmetric spectrum and transform back.
    const uint32_t half = n_ / 2;
    re_[0] = c[0];
    im_[0] = 0.0;
    re_[half] = c[1];
    im_[half] = 0.0;
    for (uint32_t k = 1; k < half; ++k) {
        // Mirrors X[k] into X[n-k] as its complex conjugate, so the inverse transform's output is
        // real.
        re_[k] = re_[n_ - k] = c[2 * k];
        im_[k] = c[2 * k + 1];
        im_[n_ - k] = -c[2 * k + 1];
    }
    fftTransform(fft_, re_.data(), im_.data(), -1);
    // The same 1/sqrt(n) factor the coder applies after its forward transform.
    const double scale = 1.0 / std::sqrt(static_cast<double>(n_));
    for (uint32_t i = 0; i < n_; ++i) values[i] = static_cast<float>(re_[i] * scale);
    // Blocks end on a word boundary, so the rounded-up count is the offset of the next block.
    return reader.wordAlignedBytes();
}

AudioBlockJoiner::AudioBlockJoiner(uint32_t n, uint32_t channels)
    : n_(n), o_(n / 16), channels_(std::max<uint32_t>(channels, 1)), tail_(n / 16) {}

namespace {

int16_t toSample(float value) {
    // nearbyint follows the current rounding mode, round-half-to-even by default.
    const float rounded = std::nearbyint(value);
    return static_cast<int16_t>(std::clamp(rounded, -32768.0f, 32767.0f));
}

}  // namespace

void AudioBlockJoiner::join(const float *block, std::vector<int16_t> &out) {
    if (n_ == 0) return;
    // The fade weight advances per frame, so both values of a stereo frame share it: with o 256
    // and two channels, weights run from 0.5/128 for values 0 and 1 to 127.5/128 for values 254
    // and 255.
    const uint32_t frames = o_ / channels_;
    for (uint32_t i = 0; i < o_; ++i) {
        float value = block[i];
        // The first block has no tail, so its opening o values pass unblended.
        if (!first_) {
            const float fade =
                (static_cast<float>(i / channels_) + 0.5f) / static_cast<float>(frames);
            value = tail_[i] + (block[i] - tail_[i]) * fade;
        }
        out.push_back(toSample(value));
    }
    for (uint32_t i = o_; i < n_ - o_; ++i) out.push_back(toSample(block[i]));
    // Each call thus appends n - o values; the last o wait in tail_ for the next block.
    std::copy(block + (n_ - o_), block + n_, tail_.begin());
    first_ = false;
}

AudioTrackDecoder::AudioTrackDecoder(uint32_t sampleRate, uint32_t channels)
    : blocks_(sampleRate, channels),
      joiner_(blocks_.blockLength(), channels),
      block_(blocks_.blockLength()) {}

bool AudioTrackDecoder::decodePacket(const uint8_t *data, size_t size, uint32_t decodedBytes,
                                     std::vector<int16_t> &out) {
    if (!valid()) return false;
    const size_t wanted = decodedBytes / 2;
    std::vector<int16_t> values;
    size_t position = 0;
    while (position < size) {
        const size_t used = blocks_.decode(data + position, size - position, block_.data());
        if (used == 0) return false;
        position += used;
        joiner_.join(block_.data(), values);
    }
    // values is local, so a failure at any point leaves out untouched.
    if (values.size() < wanted) return false;
    out.insert(out.end(), values.begin(), values.begin() + static_cast<ptrdiff_t>(wanted));
    return true;
}

}  // namespace tavi
