// Coding of the 64 pixel differences of a residue block, bit plane by bit
// plane, so that a decoder may stop after any number of steps: a step is a
// difference becoming significant (its top bit and sign) or a refinement bit
// of 1 (one more bit of a significant difference's magnitude).
#pragma once

#include <cstdint>
#include <type_traits>

#include "codec/bit_reader.h"
#include "codec/bit_writer.h"

namespace tavi::codec {

// residue: signed differences in raster order. Returns the number of bits
// written: 0, and nothing written, when every difference is 0.
uint32_t codeResidue(BitWriter &out, const int8_t residue[64]);

// Reads a residue coding. values (raster order) starts at 0 and follows the
// steps; after each step onStep(position) is called with the raster position
// that changed, and reading stops when it returns false. Reading also stops
// when the coding ends. Returns the number of steps taken. A hostile stream
// yields magnitudes up to 255; the reader stays within its buffer.
using ResidueStepFn = bool (*)(void *context, int position);
unsigned readResidue(BitReader &in, int16_t values[64], ResidueStepFn onStep, void *context);

template <class OnStep>
unsigned readResidue(BitReader &in, int16_t values[64], OnStep &&onStep) {
    using F = std::remove_reference_t<OnStep>;
    return readResidue(
        in, values, [](void *c, int position) -> bool { return (*static_cast<F *>(c))(position); },
        static_cast<void *>(&onStep));
}

// The steps of the coding of residue as a decoder meets them, found without
// writing or reading the bits: after each step, onStep(bits, position,
// value) with the length of the coding up to and including that step, the
// raster position that changed and its value so far. Stops when onStep
// returns false or the coding ends; nothing when every difference is 0.
using ResidueStepObserver = bool (*)(void *context, uint32_t bits, int position, int value);
void residueSteps(const int8_t residue[64], ResidueStepObserver onStep, void *context);

template <class OnStep>
void residueSteps(const int8_t residue[64], OnStep &&onStep) {
    using F = std::remove_reference_t<OnStep>;
    residueSteps(
        residue,
        [](void *c, uint32_t bits, int position, int value) -> bool {
            return (*static_cast<F *>(c))(bits, position, value);
        },
        static_cast<void *>(&onStep));
}

// What a decoder obtains from a residue coding cut right after `steps` steps
// (the block coder sends steps - 1). Returns the number of steps taken.
unsigned decodeResidue(BitReader &in, unsigned steps, int16_t values[64]);

}  // namespace tavi::codec
