// One block through the coder. All arithmetic is single precision except the
// transform's sums (double, rounded once) and the tonality measure (double):
// the coded bytes depend on it.
#include "codec/audio/audio_block.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "codec/audio/audio_bands.h"
#include "codec/audio/audio_encoder.h"
#include "codec/bit_length.h"
#include "codec/bit_writer.h"

namespace tavi::audio {

namespace {

// The block's samples, the last real one repeated to the end, through the
// transform into the packed spectrum c[0..n-1] (c[0] = X[0], c[1] = X[n/2],
// then real and imaginary parts of X[1..n/2-1]), scaled by 1/sqrt(n).
void transformBlock(TaviAudioEncoder &encoder, uint32_t samples) {
    const uint32_t n = encoder.blockLength;
    int16_t *input = encoder.input;
    const int16_t fill = samples > 0 ? input[samples - 1] : int16_t{0};
    std::fill(input + samples, input + n, fill);

    double *re = encoder.workRe;
    double *im = encoder.workIm;
    for (uint32_t i = 0; i < n; ++i) {
        re[i] = input[i];
        im[i] = 0.0;
    }
    fftTransform(encoder.fft, re, im, +1);

    float *c = encoder.spectrum;
    const float scale = encoder.scale;
    c[0] = static_cast<float>(re[0]) * scale;
    c[1] = static_cast<float>(re[n / 2]) * scale;
    for (uint32_t k = 1; k < n / 2; ++k) {
        c[2 * k] = static_cast<float>(re[k]) * scale;
        c[2 * k + 1] = static_cast<float>(im[k]) * scale;
    }
}

// Power per bin and energy per band.
void measureEnergy(TaviAudioEncoder &encoder, float *energy) {
    const float *c = encoder.spectrum;
    float *p = encoder.power;
    for (uint32_t k = 0; k < encoder.blockLength / 2; ++k) {
        p[k] = c[2 * k] * c[2 * k] + c[2 * k + 1] * c[2 * k + 1];
    }
    for (uint32_t j = 0; j < encoder.bandCount; ++j) {
        float sum = 0.0f;
        for (uint32_t k = encoder.bandEdges[j]; k < encoder.bandEdges[j + 1]; ++k) sum += p[k];
        energy[j] = sum;
    }
}

// 1 for a tonal (peaky) spectrum, towards 0 for a flat one: the spectral
// flatness in decibels over 12 dB, capped at 1.
float tonality(const TaviAudioEncoder &encoder) {
    const uint32_t bins = encoder.blockLength / 2;
    const double exponent = 1.0 / bins;
    double sum = 0.0;
    double geometric = 1.0;
    for (uint32_t k = 0; k < bins; ++k) {
        sum += encoder.power[k];
        geometric *= std::pow(static_cast<double>(encoder.power[k]), exponent);
    }
    const double arithmetic = sum / bins;
    return static_cast<float>(std::min(1.0, -10.0 * std::log10(geometric / arithmetic) / 12.0));
}

// Allowed noise energy per band: the energy spread over neighbouring bands,
// lowered by an offset that grows with the tonality and the band number.
void maskingThresholds(const TaviAudioEncoder &encoder, const float *energy, float a,
                       float *threshold) {
    const uint32_t bands = encoder.bandCount;
    for (uint32_t t = 0; t < bands; ++t) {
        float spread = 0.0f;
        for (uint32_t j = 0; j < bands; ++j) {
            spread += spreadingWeight(static_cast<int>(t) - static_cast<int>(j)) * energy[j];
        }
        const float offset = (static_cast<float>(t) + 14.5f) * a + 5.5f * (1.0f - a);
        const float level = 10.0f * log10f(spread);
        const float allowed = level >= offset ? powf(10.0f, (level - offset) / 10.0f) : 0.0f;
        threshold[t] = allowed * encoder.bandNorm[t];
    }
}

// The coarsest step whose quantisation noise over the band's coefficients
// stays under the threshold, found by growing the step while the noise allows
// it and halving the increment when it does not.
float searchStep(const float *c, uint32_t first, uint32_t end, float quiet, uint32_t level,
                 float threshold) {
    float q = powf(0.5f * quiet, (static_cast<float>(level) + 1.0f) / 4.0f);
    q = std::clamp(q, 1.0f, 17592186044416.0f);  // 2^44
    float d = q;
    const float minimumIncrement = std::max(0.1f * q, 1.0f);
    float peak = 0.0f;
    for (uint32_t i = first; i < end; ++i) peak = std::max(peak, std::fabs(c[i]));

    while (q <= peak) {
        const float trial = q + d;
        float error = 0.0f;
        for (uint32_t i = first; i < end; ++i) {
            const float difference = c[i] - roundf(c[i] / trial) * trial;
            error += difference * difference;
        }
        if (error < threshold) {
            q = trial;
            d = 2.0f * d;
        } else if (d < minimumIncrement) {
            break;
        } else {
            d = d / 2.0f;
        }
    }
    return q;
}

uint32_t stepIndex(float step) {
    const float decibels = 10.0f * log10f(step);
    if (decibels < 0.0f) return 0;
    const auto index = static_cast<uint32_t>(static_cast<double>(decibels) * kDecibelsToStepIndex);
    return std::min<uint32_t>(index, 255);
}

int16_t quantise(float value, float step) {
    const float r = roundf(value / step);
    if (r >= static_cast<float>(kMaxQuantised)) return kMaxQuantised;
    if (r <= -static_cast<float>(kMaxQuantised)) return -kMaxQuantised;
    return static_cast<int16_t>(r);
}

uint32_t groupWidth(const int16_t *q, uint32_t count) {
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i) {
        largest = std::max<uint32_t>(largest, static_cast<uint32_t>(std::abs(q[i])));
    }
    return codec::bitLength(largest);
}

// Codes q[2..n-1] in groups of 8: runs of groups of equal width, each
// coefficient in that width plus a sign bit when nonzero.
void writeCoefficients(codec::BitWriter &writer, const int16_t *q, uint32_t n) {
    const uint32_t first = 2;
    const uint32_t groups = (n - first + kGroupSize - 1) / kGroupSize;
    uint8_t widths[kAudioInputRoom / kGroupSize];
    for (uint32_t g = 0; g < groups; ++g) {
        const uint32_t start = first + g * kGroupSize;
        widths[g] = static_cast<uint8_t>(groupWidth(q + start, std::min(kGroupSize, n - start)));
    }

    for (uint32_t g = 0; g < groups;) {
        const uint32_t width = widths[g];
        const uint32_t left = groups - g;
        int code = -1;
        uint32_t checked = 1;  // groups from g on known to have this width
        for (int r = 0; r < 16 && left > 1; ++r) {
            const uint32_t cover = std::min(kRunGroups[r], left);
            while (checked < cover && widths[g + checked] == width) ++checked;
            if (checked < cover) break;
            code = r;
            if (cover == left) break;
        }
        const uint32_t covered = code < 0 ? 1 : std::min(kRunGroups[code], left);
        if (code < 0) {
            writer.put(0, 1);
        } else {
            writer.put(1, 1);
            writer.put(static_cast<uint32_t>(code), kRunCodeBits);
        }
        writer.put(width, kWidthBits);
        if (width > 0) {
            const uint32_t end = std::min(n, first + (g + covered) * kGroupSize);
            for (uint32_t i = first + g * kGroupSize; i < end; ++i) {
                writer.put(static_cast<uint32_t>(std::abs(q[i])), width);
                if (q[i] != 0) writer.put(q[i] < 0 ? 1 : 0, 1);
            }
        }
        g += covered;
    }
}

}  // namespace

uint32_t codeAudioBlock(TaviAudioEncoder &encoder, uint32_t level, uint32_t samples) {
    const uint32_t n = encoder.blockLength;
    const uint32_t bands = encoder.bandCount;
    const uint32_t *edges = encoder.bandEdges;
    codec::BitWriter writer(encoder.output, encoder.outputCapacity);

    transformBlock(encoder, std::min(samples, n));
    float *c = encoder.spectrum;
    writer.put(packFloat29(c[0]), kFloatBits);
    writer.put(packFloat29(c[1]), kFloatBits);
    c[0] = c[1] = 1.0f;  // sent apart; neutral for the analysis below

    float energy[kMaxBands];
    float threshold[kMaxBands];
    measureEnergy(encoder, energy);
    maskingThresholds(encoder, energy, tonality(encoder), threshold);

    int16_t *q = encoder.quantised;
    for (uint32_t j = 0; j < bands; ++j) {
        const uint32_t first = 2 * edges[j];
        const uint32_t end = 2 * edges[j + 1];
        const float found = searchStep(c, first, end, kQuietFactor[j], level, threshold[j]);
        const float floored = std::max(found, encoder.prevStep[j]);
        encoder.prevStep[j] = 0.8f * found;

        const uint32_t index = stepIndex(floored);
        writer.put(index, kStepIndexBits);
        const float step = stepOfIndex(index);
        for (uint32_t i = first; i < end; ++i) q[i] = quantise(c[i], step);
    }

    writeCoefficients(writer, q, n);
    writer.align();
    // The output room is the coding's worst case, so it never overflows; were
    // it to, the size stays within the room.
    return static_cast<uint32_t>(std::min<size_t>(writer.bytes(), encoder.outputCapacity));
}

}  // namespace tavi::audio
