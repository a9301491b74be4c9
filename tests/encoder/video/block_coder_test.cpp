// The block coder's limits and its report to the cost model.
#include "video/block_coder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace video_test {
namespace {

using namespace tavi::video;

// A plane of pseudo-random pixels in which every 8x8 block starts with the same record type and
// parameter; tests then overwrite single records to mix block types.
struct Plane {
    uint32_t width, height;
    std::vector<uint8_t> source;
    std::vector<BlockRecord> records;
    Plane(uint32_t w, uint32_t h, int type, int32_t param = 0)
        : width(w), height(h), source(size_t{w} * h), records(size_t{w / 8} * (h / 8)) {
        // The seed depends only on the size, so equal dimensions give equal pixels in every encode
        // call; 64x64 seeds 64*131+64 = 8448.
        std::mt19937 rng(w * 131 + h);
        for (uint8_t &p : source) p = static_cast<uint8_t>(rng());
        for (BlockRecord &r : records) {
            r.type = type;
            r.param = param;
        }
    }
};

struct Result {
    uint32_t size;
    std::vector<uint8_t> out, recon;
    size_t poolUsed;
};

// The output has 64 bytes past capacity filled with 0xEE, so a write beyond the limit shows up
// there. The reconstruction is prefilled with reconFill, so pixels the coder leaves alone keep
// that value.
Result encode(const Plane &p, uint32_t capacity, size_t scratchSize, uint8_t reconFill = 0,
              TaviPlaneStats *stats = nullptr) {
    Result r;
    r.out.assign(capacity + 64, 0xEE);
    r.recon.assign(p.source.size(), reconFill);
    std::vector<uint8_t> scratch(scratchSize);
    ScratchPool pool(scratch.data(), scratch.size());
    r.size = encodePlane(r.recon.data(), r.out.data(), capacity, pool, p.records.data(),
                         p.source.data(), nullptr, p.width, p.height, true, stats);
    // Read after the call, so a test can check how much scratch the coder still holds.
    r.poolUsed = pool.used();
    return r;
}

// A raw 64x64 plane needs more than 4096 bytes. Four bytes less room must give size 0 and leave
// every byte from capacity on untouched, while exactly full.size is enough.
TEST(BlockCoder, RefusesWhenTheOutputRoomIsTooSmall) {
    const Plane plane(64, 64, kRaw);
    const Result full = encode(plane, 1 << 16, 1 << 20);
    ASSERT_GT(full.size, 64u * 64u);
    const uint32_t capacity = full.size - 4;
    const Result tight = encode(plane, capacity, 1 << 20);
    EXPECT_EQ(tight.size, 0u);
    for (size_t i = capacity; i < tight.out.size(); ++i) ASSERT_EQ(tight.out[i], 0xEE) << i;
    EXPECT_EQ(encode(plane, full.size, 1 << 20).size, full.size);
}

// With only 24 KiB of scratch the intra plane fails with size 0, and the pool's use drops back to
// zero.
TEST(BlockCoder, RefusesWhenThePoolIsTooSmallAndGivesItBack) {
    const Plane plane(64, 64, kIntra, 0);
    const Result r = encode(plane, 1 << 16, 24 * 1024);
    EXPECT_EQ(r.size, 0u);
    EXPECT_EQ(r.poolUsed, 0u);
}

TEST(BlockCoder, RefusesSizesThatAreNotWholeBlocks) {
    const Plane plane(64, 64, kRaw);
    std::vector<uint8_t> out(1 << 16), recon(64 * 64), scratch(1 << 20);
    ScratchPool pool(scratch.data(), scratch.size());
    // Widths or heights that are not multiples of 8 (60, 4), and a zero width, all yield 0.
    for (auto [w, h] : {std::pair{60u, 64u}, {64u, 4u}, {0u, 64u}}) {
        EXPECT_EQ(encodePlane(recon.data(), out.data(), 1 << 16, pool, plane.records.data(),
                              plane.source.data(), nullptr, w, h, true, nullptr),
                  0u);
    }
}

// 48x40 holds 6x5 = 30 blocks, every third of them a pattern block. Encoding over recon buffers of
// 0x00 and 0xFF must give identical results.
TEST(BlockCoder, EveryPixelOfTheReconstructionIsWritten) {
    Plane plane(48, 40, kRun, 3 << 8 | 20);
    for (size_t i = 0; i < plane.records.size(); i += 3) plane.records[i].type = kPattern;
    // Scaled areas: top-left, top-right sub-type, bottom row.
    plane.records[0].type = kScaled;
    plane.records[1].type = kIntra;
    plane.records[6].type = kScaled;
    plane.records[7].type = kScaled;
    const Result a = encode(plane, 1 << 16, 1 << 20, 0x00);
    const Result b = encode(plane, 1 << 16, 1 << 20, 0xFF);
    ASSERT_GT(a.size, 0u);
    EXPECT_EQ(a.recon, b.recon);
    EXPECT_EQ(a.out, b.out);
}

TEST(BlockCoder, ReportsBundleTotalsToTheCostModel) {
    // Nonzero starting values show which totals the coder replaces and which it keeps.
    TaviPlaneStats stats{};
    stats.g3.sample[0] = 12345;
    stats.g5.sample[0] = 777;
    stats.g5.weight[0] = 10;
    // 32 pattern blocks: 64 colours, 256 pattern bytes counted as 32
    // patterns; no intra DC value, so its history stays.
    const Plane patterns(64, 32, kPattern, 30 | 200 << 8);
    // 64x32 gives 8x4 = 32 blocks. The expected weights are one above the counts in the comment
    // above: 33 for 32 and 65 for 64.
    ASSERT_GT(encode(patterns, 1 << 16, 1 << 20, 0, &stats).size, 0u);
    EXPECT_EQ(stats.g3.weight[0], 33u);
    EXPECT_GT(stats.g3.sample[0], 0u);
    EXPECT_NE(stats.g3.sample[0], 12345u);
    EXPECT_EQ(stats.g0.weight[0], 33u);
    EXPECT_EQ(stats.colourWeight, 65u);
    EXPECT_GT(stats.colourCorrection, 0);
    EXPECT_EQ(stats.g5.sample[0], 777u);
    EXPECT_EQ(stats.g5.weight[0], 10u);

    // Ten blocks or fewer change nothing.
    TaviPlaneStats few{};
    // 40x16 gives 5x2 = 10 blocks, exactly the limit below which the stats stay at zero.
    const Plane small(40, 16, kFill, 9);
    ASSERT_GT(encode(small, 1 << 16, 1 << 20, 0, &few).size, 0u);
    EXPECT_EQ(few.g0.weight[0], 0u);
    EXPECT_EQ(few.g0.sample[0], 0u);
    EXPECT_EQ(few.colourWeight, 0u);
}

}  // namespace
}  // namespace video_test
