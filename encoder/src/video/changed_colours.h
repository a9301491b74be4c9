// The histogram behind the colour cost (cost_model.h): the values of a
// plane's changed pixels, those that differ from the pixel before them in
// raster order and, with a reference, by more than 1 from the reference
// pixel. The plane's first pixel has nothing before it and always differs.
// The kernel has a plain version (changed_colours.cpp) and SSE2 and AVX2
// versions that find the changed pixels 16 or 32 at a time, with the same
// results.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/simd_level.h"

namespace tavi::video {

class WorkerPool;

// Adds the changed pixels among plane[begin, end) to histogram (reference:
// null in a key frame). plane[begin - 1] is the pixel before plane[begin].
using ChangedColoursKernel = void (*)(const uint8_t *plane, const uint8_t *reference, size_t begin,
                                      size_t end, uint64_t histogram[256]);

void countChangedScalar(const uint8_t *plane, const uint8_t *reference, size_t begin, size_t end,
                        uint64_t histogram[256]);
#if defined(__x86_64__) || defined(__i386__)
void countChangedSse2(const uint8_t *plane, const uint8_t *reference, size_t begin, size_t end,
                      uint64_t histogram[256]);
void countChangedAvx2(const uint8_t *plane, const uint8_t *reference, size_t begin, size_t end,
                      uint64_t histogram[256]);
#endif

// The kernel of one level (the best the processor has when it lacks that
// level), and the one in use.
ChangedColoursKernel changedColoursKernel(codec::SimdLevel level);
ChangedColoursKernel changedColoursKernel();

// The histogram of the whole width x height plane, its bands of rows counted
// on the threads of workers (null: on the calling thread alone).
void changedColourHistogram(WorkerPool *workers, const uint8_t *plane, const uint8_t *reference,
                            uint32_t width, uint32_t height, uint64_t histogram[256]);

}  // namespace tavi::video
