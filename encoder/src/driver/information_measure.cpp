#include "driver/information_measure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

uint32_t keyMeasure(const uint8_t *plane, size_t size) {
    uint32_t counts[256] = {};
    for (size_t i = 0; i < size; i++) counts[plane[i]]++;
    return histogramEntropy(counts);
}

uint32_t changeMeasure(const uint8_t *plane, const uint8_t *reference, size_t size) {
    uint32_t counts[256] = {};
    for (size_t i = 0; i < size; i++)
        if (std::abs(plane[i] - reference[i]) > 2) counts[plane[i]]++;
    return histogramEntropy(counts);
}

}  // namespace tavi::driver
