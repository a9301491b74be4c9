/*
 * Counts changed pixels into a value histogram. The plain kernel walks pixel by pixel.
 * countChangedInBlocks gives the middle of a range to a SIMD block loop that counts into a
 * SpreadHistogram, and leaves both ends to the plain kernel. The kernel in use is chosen once, on
 * the first call. The whole-plane histogram gives each band its own zeroed table and then adds
 * these into the caller's histogram, which is added to, not cleared.
 */
#include "video/changed_colours.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "video/changed_colours_blocks.h"
#include "video/work_bands.h"

namespace tavi::video {

void countChangedScalar(const uint8_t *plane, const uint8_t *reference, size_t begin, size_t end,
                        uint64_t histogram[256]) {
    if (begin >= end) return;
    // At 0, previous is plane[0] - 1 as an int, which no byte can equal, so the plane's first
    // pixel always counts.
    int previous = begin > 0 ? plane[begin - 1] : plane[0] - 1;
    for (size_t i = begin; i < end; ++i) {
        const int v = plane[i];
        if (v != previous && (reference == nullptr || std::abs(v - reference[i]) > 1))
            ++histogram[v];
        previous = v;
    }
}

void countChangedInBlocks(BlockLoop withReference, BlockLoop alone, const uint8_t *plane,
                          const uint8_t *reference, size_t begin, size_t end,
                          uint64_t histogram[256]) {
    // Pixel 0 goes to the plain loop, so the block loops start at 1 and may load the pixel before;
    // e.g. begin 0, end 40 in 16-pixel blocks gives plain [0,1), blocks [1,33), plain [33,40).
    size_t i = std::min(end, std::max<size_t>(begin, 1));
    countChangedScalar(plane, reference, begin, i, histogram);
    SpreadHistogram counts;
    i = (reference != nullptr ? withReference : alone)(plane, reference, i, end, counts);
    counts.addTo(histogram);
    countChangedScalar(plane, reference, i, end, histogram);
}

ChangedColoursKernel changedColoursKernel(codec::SimdLevel level) {
    return codec::kernelFor(level, countChangedScalar, TAVI_X86(countChangedSse2),
                            TAVI_X86(countChangedAvx2));
}

ChangedColoursKernel changedColoursKernel() {
    static const ChangedColoursKernel active = changedColoursKernel(codec::simdLevel());
    return active;
}

void changedColourHistogram(WorkerPool *workers, const uint8_t *plane, const uint8_t *reference,
                            uint32_t width, uint32_t height, uint64_t histogram[256]) {
    const Bands bands(workers, uint64_t{width} * height, width, 1 << 16);
    std::vector<std::array<uint64_t, 256>> counts(bands.count());
    bands.run([&](uint32_t band, uint64_t begin, uint64_t end) {
        counts[band].fill(0);
        changedColoursKernel()(plane, reference, begin, end, counts[band].data());
    });
    for (const auto &band : counts)
        for (int v = 0; v < 256; ++v) histogram[v] += band[v];
}

}  // namespace tavi::video
