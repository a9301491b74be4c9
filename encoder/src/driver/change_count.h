// The counting behind the change measure (information_measure.h): the values
// of the bytes of a plane that differ from the reference byte at the same
// place by more than 2, counted in four tables (a byte's place modulo 4
// chooses the table) so that neighbouring bytes of one value do not wait for
// each other's count. The plain version is in change_count.cpp; the SSE2 and
// AVX2 versions beside it find the changed bytes 16 or 32 at a time and give
// the same counts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/simd_level.h"

namespace tavi::driver {

using ChangeTables = uint32_t[4][256];

// Adds the changed bytes among the size bytes of plane to tables; place
// counts from plane (a multiple of 4 apart from the plane's start keeps the
// tables as one call over the whole plane would fill them).
using ChangeCountKernel = void (*)(const uint8_t *plane, const uint8_t *reference, size_t size,
                                   ChangeTables &tables);

void countChangesScalar(const uint8_t *plane, const uint8_t *reference, size_t size,
                        ChangeTables &tables);
#if defined(__x86_64__) || defined(__i386__)
void countChangesSse2(const uint8_t *plane, const uint8_t *reference, size_t size,
                      ChangeTables &tables);
void countChangesAvx2(const uint8_t *plane, const uint8_t *reference, size_t size,
                      ChangeTables &tables);
#endif

// The kernel of one level (the best the processor has when it lacks that
// level), and the one in use.
ChangeCountKernel changeCountKernel(codec::SimdLevel level);
ChangeCountKernel changeCountKernel();

// Counts the bytes of mask's set bits (bit k: plane[k]) into tables.
inline void countMasked(const uint8_t *plane, uint32_t mask, ChangeTables &tables) {
    for (; mask != 0; mask &= mask - 1) {
        const int k = __builtin_ctz(mask);
        ++tables[k & 3][plane[k]];
    }
}

}  // namespace tavi::driver
