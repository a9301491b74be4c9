// Per-pixel work in bands on a worker pool: the bands cover the work on
// whole grains, and the plane error and the colour cost come out as from
// one band, with 1, 2 and 3 threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "video/changed_colours.h"
#include "video/cost_model.h"
#include "video/plane_error.h"
#include "video/work_bands.h"
#include "video/worker_pool.h"

namespace threads_test {
namespace {

using tavi::video::WorkerPool;

// Holds what the callback reported for one band; calls counts invocations, so a band run twice or
// never shows a count other than 1.
struct Band {
    uint64_t begin = 0, end = 0;
    int calls = 0;
};

// Four bands per thread, fewer when they would be below `least` items or
// more than the grains.
TEST(Bands, CoverTheItemsOnceOnWholeGrains) {
    // threads 0 means no pool; count is the expected band count. From the table: 7 items on grains
    // of 2 make only 4 grains, so 3 threads get 4 bands, not 12; 100000 items with least 40000
    // give 2; no pool or zero items give 1.
    struct Case {
        uint32_t threads;  // 0: no pool
        uint64_t total, grain, least;
        uint32_t count;
    };
    const Case cases[] = {
        {0, 1000000, 2, 10, 1},    {1, 1000000, 2, 10, 4},
        {2, 1000001, 64, 1000, 8}, {3, 1001, 2, 1, 12},
        {3, 7, 2, 1, 4},           {3, 100000, 1, 40000, 2},
        {2, 0, 2, 1, 1},           {3, 921600, 1280, 65536, 12},
        {3, 70001, 2, 32768, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.total << " items");
        std::unique_ptr<WorkerPool> pool(c.threads ? new WorkerPool(c.threads) : nullptr);
        const tavi::video::Bands bands(pool.get(), c.total, c.grain, c.least);
        ASSERT_EQ(bands.count(), c.count);
        // Each call writes only the slot of its own band index, so calls from different workers
        // never touch the same element.
        std::vector<Band> seen(bands.count());
        bands.run([&](uint32_t band, uint64_t begin, uint64_t end) {
            // calls is read before the slot is replaced, so a second call for the same band leaves
            // 2.
            seen[band] = {begin, end, seen[band].calls + 1};
        });
        // Walking the bands in index order with next as the expected start proves they are
        // contiguous and ascending, with no gaps or overlaps; the last end must equal total.
        uint64_t next = 0;
        for (const Band &b : seen) {
            EXPECT_EQ(b.calls, 1);
            EXPECT_EQ(b.begin, next);
            // Only starts are checked against the grain: the last band may end on a partial grain,
            // as with 1000001 items on grains of 64.
            EXPECT_EQ(b.begin % c.grain, 0u);
            // An empty band passes only for zero items, where the single band must be 0..0.
            EXPECT_TRUE(b.end > b.begin || c.total == 0);
            next = b.end;
        }
        EXPECT_EQ(next, c.total);
    }
}

// Rows of one value that changes every third row (the first pixel of a band
// counts only when it differs from the last of the row above), beside noise.
std::vector<uint8_t> screenPlane(uint32_t width, uint32_t height, std::mt19937 &rng) {
    std::vector<uint8_t> plane(size_t{width} * height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Right-half pixels take the row number three times in four and noise otherwise; the
            // cast below keeps the low byte, so rows past 255 wrap.
            const uint32_t noisy = rng() % 4 ? y : rng();
            // Left half: y / 3 * 5 is 0 for rows 0-2 and 5 for rows 3-5, so every third row starts
            // a new value.
            plane[size_t{y} * width + x] = static_cast<uint8_t>(x < width / 2 ? y / 3 * 5 : noisy);
        }
    }
    return plane;
}

TEST(BandedPlanes, ErrorAndColourCostAsOneBand) {
    // Odd widths, a 7x3 plane and a one-pixel-wide plane of 200003 rows, where each row is a
    // single pixel.
    const uint32_t sizes[][2] = {{1283, 617}, {640, 480}, {7, 3}, {1, 200003}};
    std::mt19937 rng(17);
    for (const auto &size : sizes) {
        const uint32_t width = size[0], height = size[1];
        const std::vector<uint8_t> plane = screenPlane(width, height, rng);
        std::vector<uint8_t> reference = plane;
        // Moves each byte by -2..2; the uint8_t cast wraps rather than clamps, so 0 can become
        // 254.
        for (uint8_t &v : reference) v = static_cast<uint8_t>(v + rng() % 5 - 2);
        const size_t n = plane.size();
        // Expected values come from one scalar pass over the whole plane: the error, and the
        // changed-colour counts without a reference (key) and with one (inter).
        const uint64_t error =
            tavi::video::sumAbsDifferenceScalar(plane.data(), reference.data(), n);
        uint64_t key[256] = {}, inter[256] = {};
        tavi::video::countChangedScalar(plane.data(), nullptr, 0, n, key);
        tavi::video::countChangedScalar(plane.data(), reference.data(), 0, n, inter);
        TaviPlaneStats start{};
        start.colourMax = 100000;
        // Banded and single-band runs start from the same stats, so their results can be compared
        // directly.
        TaviPlaneStats alone = start;
        tavi::video::updateColourCost(alone, plane.data(), reference.data(), width, height);

        for (uint32_t threads : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message()
                         << width << "x" << height << ", " << threads << " threads");
            WorkerPool pool(threads);
            EXPECT_EQ(tavi::video::planeAbsDifference(&pool, plane.data(), reference.data(), width,
                                                      height),
                      error);
            uint64_t histogram[256] = {};
            tavi::video::changedColourHistogram(&pool, plane.data(), nullptr, width, height,
                                                histogram);
            EXPECT_TRUE(std::equal(key, key + 256, histogram));
            // Cleared because the histogram is added to, not overwritten.
            std::fill(histogram, histogram + 256, 0);
            tavi::video::changedColourHistogram(&pool, plane.data(), reference.data(), width,
                                                height, histogram);
            EXPECT_TRUE(std::equal(inter, inter + 256, histogram));
            TaviPlaneStats stats = start;
            tavi::video::updateColourCost(&pool, stats, plane.data(), reference.data(), width,
                                          height);
            EXPECT_EQ(stats.estimate[2], alone.estimate[2]);
            EXPECT_EQ(stats.colourOffset, alone.colourOffset);
        }
    }
}

// Several planes counted in one run of bands (a band may hold the end of
// one plane and the start of the next) give each plane the colour cost it
// gets alone.
TEST(BandedPlanes, ColourCostsOfSeveralPlanesAsEachAlone) {
    std::mt19937 rng(15);
    const uint32_t sizes[][2] = {{640, 480}, {320, 240}, {320, 240}, {24, 8}, {1280, 720}};
    std::vector<std::vector<uint8_t>> planes, references;
    std::vector<TaviPlaneStats> alone;
    std::vector<tavi::video::ColourCostPlane> together;
    for (const auto &size : sizes) {
        planes.push_back(screenPlane(size[0], size[1], rng));
        references.push_back(planes.back());
        for (uint8_t &v : references.back()) v = static_cast<uint8_t>(v + rng() % 5 - 2);
    }
    for (size_t p = 0; p < planes.size(); ++p) {
        TaviPlaneStats stats{};
        stats.colourMax = 100000;
        // A different colourCorrection for each plane, so a result written to another plane's
        // stats would not match.
        stats.colourCorrection = static_cast<int32_t>(p * 100);
        // Plane 1 has no reference, so one run mixes planes with and without one.
        const uint8_t *reference = p == 1 ? nullptr : references[p].data();
        // stats starts as null and is pointed at actual[p] before each run, because actual is
        // rebuilt for every thread count and plane count.
        together.push_back({nullptr, planes[p].data(), reference, sizes[p][0], sizes[p][1]});
        alone.push_back(stats);
    }
    for (uint32_t threads : {1u, 2u, 3u}) {
        WorkerPool pool(threads);
        // 3 takes the first three planes, including the two of equal size; 5 adds the 24x8 and
        // 1280x720 planes.
        for (int count : {3, 5}) {
            // expected is filled one plane at a time by the pool-less call and then compared with
            // one pooled call over all count planes.
            std::vector<TaviPlaneStats> expected(alone.begin(), alone.begin() + count),
                actual = expected;
            for (int p = 0; p < count; ++p) {
                tavi::video::updateColourCost(expected[p], together[p].plane, together[p].reference,
                                              together[p].width, together[p].height);
                together[p].stats = &actual[p];
            }
            tavi::video::updateColourCosts(&pool, together.data(), count);
            for (int p = 0; p < count; ++p) {
                EXPECT_EQ(actual[p].estimate[2], expected[p].estimate[2]) << threads << " " << p;
                EXPECT_EQ(actual[p].colourOffset, expected[p].colourOffset) << threads << " " << p;
            }
        }
    }
}

}  // namespace
}  // namespace threads_test
