/*
 * Sums absolute byte differences between two buffers. A plain loop does the work, processor-level
 * dispatch picks the plain, SSE2 or AVX2 kernel once and caches it in a function-local static, and
 * a plane-wide version splits width x height bytes into bands. Each band is summed on the worker
 * threads, then the band totals are added on the calling thread.
 */
#include "video/plane_error.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "video/work_bands.h"

namespace tavi::video {

uint64_t sumAbsDifferenceScalar(const uint8_t *a, const uint8_t *b, size_t n) {
    uint64_t sum = 0;
    // The byte difference is taken in int, so std::abs sees -255..255 rather than a wrapped
    // unsigned value.
    for (size_t i = 0; i < n; ++i) sum += static_cast<uint64_t>(std::abs(a[i] - b[i]));
    return sum;
}

AbsDifferenceKernel sumAbsDifferenceKernel(codec::SimdLevel level) {
    return codec::kernelFor(level, sumAbsDifferenceScalar, TAVI_X86(sumAbsDifferenceSse2),
                            TAVI_X86(sumAbsDifferenceAvx2));
}

AbsDifferenceKernel sumAbsDifferenceKernel() {
    static const AbsDifferenceKernel active = sumAbsDifferenceKernel(codec::simdLevel());
    return active;
}

uint64_t planeAbsDifference(WorkerPool *workers, const uint8_t *a, const uint8_t *b, uint32_t width,
                            uint32_t height) {
    const Bands bands(workers, uint64_t{width} * height, 64, 1 << 16);
    // One slot per band, so the bands never write to a shared total and the final loop needs no
    // lock.
    std::vector<uint64_t> sums(bands.count());
    bands.run([&](uint32_t band, uint64_t begin, uint64_t end) {
        sums[band] = sumAbsDifference(a + begin, b + begin, end - begin);
    });
    uint64_t sum = 0;
    for (uint64_t s : sums) sum += s;
    return sum;
}

}  // namespace tavi::video
