#include "driver/information_measure.h"

#include <algorithm>
#include <cmath>

#include "driver/change_count.h"

namespace tavi::driver {

uint32_t histogramEntropy(const uint32_t (&counts)[256]) {
    uint64_t total = 0;
    for (uint32_t n : counts) total += n;
    if (total == 0) return 0;
    double bits = 0;
    for (uint32_t n : counts) {
        if (n == 0) continue;
        const double cost = -std::log2(static_cast<double>(n) / static_cast<double>(total));
        bits += n * std::min(cost, 32.0);
    }
    return static_cast<uint32_t>(std::min(bits / 8, static_cast<double>(UINT32_MAX)));
}

// The measures count values in four tables filled in turn and added at the
// end: neighbouring pixels of equal value then do not wait for each other's
// count.
namespace {

uint32_t summedEntropy(const uint32_t (&tables)[4][256]) {
    uint32_t counts[256];
    for (int v = 0; v < 256; ++v) counts[v] = tables[0][v] + tables[1][v] + tables[2][v] + tables[3][v];
    return histogramEntropy(counts);
}

}  // namespace

uint32_t keyMeasure(const uint8_t *plane, size_t size) {
    uint32_t tables[4][256] = {};
    for (size_t i = 0; i < size; i++) tables[i % 4][plane[i]]++;
    return summedEntropy(tables);
}

uint32_t changeMeasure(const uint8_t *plane, const uint8_t *reference, size_t size) {
    uint32_t tables[4][256] = {};
    changeCountKernel()(plane, reference, size, tables);
    return summedEntropy(tables);
}

}  // namespace tavi::driver
