// Radix-2 Fourier transform in double precision over caller-provided tables,
// so that the block coder can keep its tables inside its own memory block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavi::audio {

struct FftTables {
    uint32_t size;   // n, a power of two
    double *cosine;  // cos(2*pi*k/n) for k < n/2
    double *sine;    // sin(2*pi*k/n) for k < n/2
};

// Number of doubles the tables of an n-point transform take.
size_t fftTableDoubles(uint32_t n);

// Fills tables for an n-point transform (n a power of two, at least 2) in
// memory of fftTableDoubles(n) doubles.
void initFftTables(FftTables &tables, uint32_t n, double *memory);

// In place: X[k] = sum over j of x[j] * e^(sign * 2*pi*i*j*k/n), with sign +1
// for the coder's forward transform and -1 for its inverse. Unscaled.
void fftTransform(const FftTables &tables, double *re, double *im, int sign);

}  // namespace tavi::audio
