/*
 * Builds the cosine and sine tables of an n-point transform inside memory the caller owns, then
 * transforms in place over them: the inputs are put into bit-reversed order, and butterflies of
 * width 2, 4, up to n combine pairs of values, reading their twiddles from the tables at a stride.
 */
#include "codec/audio/fft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace tavi::audio {

size_t fftTableDoubles(uint32_t n) {
    return n;
}

void initFftTables(FftTables &tables, uint32_t n, double *memory) {
    tables.size = n;
    tables.cosine = memory;
    // The sine half starts at n/2, so the two halves fill exactly the n doubles that
    // fftTableDoubles reports.
    tables.sine = memory + n / 2;
    for (uint32_t k = 0; k < n / 2; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / n;
        tables.cosine[k] = std::cos(angle);
        tables.sine[k] = std::sin(angle);
    }
}

namespace {

void bitReverse(double *re, double *im, uint32_t n) {
    for (uint32_t i = 1, j = 0; i < n; ++i) {
        uint32_t bit = n >> 1;
        // Steps j as a bit-reversed counter: clears its set high bits from the top down, then sets
        // the first clear one. For example, with n = 8, j = 6 becomes 1. Swapping only when i < j
        // moves each pair once.
        for (; j & bit; bit >>= 1) j ^= bit;
        j |= bit;
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
}

}  // namespace

void fftTransform(const FftTables &tables, double *re, double *im, int sign) {
    const uint32_t n = tables.size;
    bitReverse(re, im, n);
    const double s = sign < 0 ? -1.0 : 1.0;
    for (uint32_t half = 1; half < n; half *= 2) {
        // Twiddle k of a butterfly of width 2*half is table entry k*stride; s flips the sine for
        // the inverse.
        const uint32_t stride = n / (2 * half);
        for (uint32_t start = 0; start < n; start += 2 * half) {
            for (uint32_t k = 0; k < half; ++k) {
                const double wr = tables.cosine[k * stride];
                const double wi = s * tables.sine[k * stride];
                const uint32_t a = start + k;
                const uint32_t b = a + half;
                const double tr = re[b] * wr - im[b] * wi;
                const double ti = re[b] * wi + im[b] * wr;
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }
        }
    }
}

}  // namespace tavi::audio
