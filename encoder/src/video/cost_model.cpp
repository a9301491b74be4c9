/*
 * Turns plane statistics into estimates. A group estimate is a weighted average over a four-slot
 * history. The colour estimate is the entropy of the changed-pixel histogram plus a learned
 * correction, clamped to the colour range; colourOffset records how far that moved it from the
 * entropy, so that foldColourCost can take the entropy part back out of the new correction.
 */
#include "video/cost_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "video/changed_colours.h"
#include "video/work_bands.h"

namespace tavi::video {
namespace {

// Products are taken in 64 bits: a large plane's bit totals times 256 do not
// fit 32 bits, and a wrapped estimate would be meaningless.
uint32_t groupEstimate(TaviStatsGroup &g, uint32_t previous) {
    uint64_t samples = 0, weights = 0;
    for (int i = 0; i < 4; ++i) {
        samples += g.sample[i];
        weights += g.weight[i];
    }
    for (int i = 3; i > 0; --i) {
        g.sample[i] = g.sample[i - 1];
        g.weight[i] = g.weight[i - 1];
    }
    if (weights == 0) return previous;
    const uint64_t estimate = samples * 256 / weights;
    // Example: samples 100, 50, 0, 0 and weights 200, 100, 0, 0 give 150 x 256 / 300 = 128; a max
    // below min collapses the range to min.
    return static_cast<uint32_t>(std::clamp<uint64_t>(estimate, g.min, std::max(g.min, g.max)));
}

// The colour estimate from the histogram of a plane's changed pixels.
void setColourCost(TaviPlaneStats &stats, const uint64_t (&histogram)[256]) {
    uint64_t n = 0;
    for (uint64_t c : histogram) n += c;

    uint64_t a = stats.colourMin;
    if (n > 0) {
        double bits = 0;
        for (uint64_t c : histogram) {
            if (c == 0) continue;
            const double cost = -std::log2(static_cast<double>(c) / static_cast<double>(n));
            bits += static_cast<double>(c) * std::min(32.0, cost);
        }
        const uint64_t entropyBytes = static_cast<uint64_t>(bits / 8);
        // Whole bytes x 2048 / n is 1/256 bit per value; e.g. two values seen 50 times each, n =
        // 100: 100 bits, 12 bytes, 12 x 2048 / 100 = 245.
        a = entropyBytes * 2048 / n;  // at most 32 bits per value: below 8193
    }
    const int64_t wanted = static_cast<int64_t>(a) + stats.colourCorrection;
    int64_t estimate = wanted;
    // The low bound is compared as signed 32-bit, so a sum that went negative lands on colourMin;
    // the high bound is compared unsigned.
    if (static_cast<int32_t>(wanted) < static_cast<int32_t>(stats.colourMin))
        estimate = stats.colourMin;
    else if (static_cast<uint32_t>(wanted) > stats.colourMax)
        estimate = stats.colourMax;
    stats.estimate[2] = static_cast<uint32_t>(estimate);
    // estimate - colourOffset is a again, which foldColourCost relies on to subtract the entropy
    // part.
    stats.colourOffset = static_cast<int32_t>(estimate - static_cast<int64_t>(a));
    stats.colourCorrection = static_cast<int32_t>(stats.estimate[2] >> 8);
    stats.colourWeight = 1;
}

}  // namespace

void updateEstimates(TaviPlaneStats &stats) {
    // Slot 2 is the colour estimate, set only by setColourCost, so it has no group.
    TaviStatsGroup *groups[8] = {&stats.g0, &stats.g1, nullptr,   &stats.g3,
                                 &stats.g4, &stats.g5, &stats.g6, &stats.g7};
    for (int k = 0; k < 8; ++k)
        if (groups[k] != nullptr) stats.estimate[k] = groupEstimate(*groups[k], stats.estimate[k]);
}

void updateColourCost(TaviPlaneStats &stats, const uint8_t *plane, const uint8_t *reference,
                      uint32_t width, uint32_t height) {
    updateColourCost(nullptr, stats, plane, reference, width, height);
}

void updateColourCost(WorkerPool *workers, TaviPlaneStats &stats, const uint8_t *plane,
                      const uint8_t *reference, uint32_t width, uint32_t height) {
    uint64_t histogram[256] = {};
    changedColourHistogram(workers, plane, reference, width, height, histogram);
    setColourCost(stats, histogram);
}

void updateColourCosts(WorkerPool *workers, const ColourCostPlane *planes, int count) {
    const auto histograms = static_cast<size_t>(std::max(count, 0));
    std::vector<uint64_t> sizes(histograms);
    uint64_t total = 0;
    for (size_t p = 0; p < histograms; ++p)
        total += sizes[p] = uint64_t{planes[p].width} * planes[p].height;
    // The planes' pixels one after the other in bands; a band's pieces of
    // each plane are counted apart and the bands added in order.
    const Bands bands(workers, total, 64, 1 << 15);
    std::vector<std::array<uint64_t, 256>> counts(bands.count() * histograms);
    bands.run([&](uint32_t band, uint64_t begin, uint64_t end) {
        // Band b keeps plane p's table at b x planes + p.
        std::array<uint64_t, 256> *histogram = &counts[band * histograms];
        for (size_t p = 0; p < histograms; ++p) histogram[p].fill(0);
        // from and to index planes[p].plane, so a piece starting inside a plane compares its first
        // pixel with the real one before it.
        forEachPiece(begin, end, sizes.data(), count, [&](int p, uint64_t from, uint64_t to) {
            changedColoursKernel()(planes[p].plane, planes[p].reference, from, to,
                                   histogram[p].data());
        });
    });
    for (size_t p = 0; p < histograms; ++p) {
        uint64_t histogram[256] = {};
        for (uint32_t band = 0; band < bands.count(); ++band)
            for (int v = 0; v < 256; ++v) histogram[v] += counts[band * histograms + p][v];
        setColourCost(*planes[p].stats, histogram);
    }
}

void foldColourCost(TaviPlaneStats &stats) {
    // A weight of 0 is read as 1 so that the division stays defined.
    const uint64_t weight = stats.colourWeight == 0 ? 1 : stats.colourWeight;
    // Example: correction 600 over weight 3 gives 600 x 256 / 3 = 51200; with estimate 300 and
    // offset 20 (a = 280), the new correction is 51200 - 280 = 50920.
    const uint64_t perColour =
        uint64_t{static_cast<uint32_t>(stats.colourCorrection)} * 256 / weight;
    stats.colourCorrection = static_cast<int32_t>(static_cast<int64_t>(perColour) -
                                                  int64_t{stats.estimate[2]} + stats.colourOffset);
}

}  // namespace tavi::video
