// What the candidate lists of 8x8 blocks hold in the cases that end them
// early or leave kinds out.
#include "video/block_candidates.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "codec/coefficient_levels.h"
#include "codec/dct.h"
#include "codec/quantise.h"
#include "support/video_planes.h"
#include "test_estimates.h"
#include "video/block_sad.h"
#include "video/motion_search.h"
#include "video/run_block.h"
#include "video/spatial_candidates.h"

namespace candidates_test {
namespace {

using namespace tavi::video;

// A 32x32 plane whose block (1, 1) is under test.
struct BlockFixture {
    // The 32x32 plane gives a 4x4 grid of 8x8 blocks, so there are 16 records. Block (1, 1) is an
    // inner block with a neighbour on every side.
    static constexpr uint32_t kSize = 32;
    std::vector<uint8_t> source, reference;
    std::vector<BlockRecord> records;
    // The cost estimates that every candidate rate in these tests is built from.
    TaviPlaneStats stats = typicalStats();

    explicit BlockFixture(unsigned seed) {
        std::mt19937 rng(seed);
        source = qel::test::variedPicture(rng, kSize, kSize);
        reference = qel::test::relatedReference(rng, source, kSize, kSize);
        // Records start empty, so each build begins with no motion vector or candidate from an
        // earlier build.
        records.assign(16, BlockRecord{});
    }
    // src and ref address pixel (x, y) of block (1, 1), whose top-left corner is at (8, 8) in the
    // plane.
    uint8_t &src(int x, int y) { return source[(8 + y) * kSize + 8 + x]; }
    uint8_t &ref(int x, int y) { return reference[(8 + y) * kSize + 8 + x]; }
    void setBlock(int (*value)(int x, int y)) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) src(x, y) = static_cast<uint8_t>(value(x, y));
    }
    // Adds delta to every reference pixel in uint8 arithmetic, so values above 255 wrap around.
    void referenceFromSource(int delta) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) ref(x, y) = static_cast<uint8_t>(src(x, y) + delta);
    }
    // The stored record of block (1, 1).
    const BlockRecord &build(bool key) {
        // Only inter frames search for motion. Key frames keep the empty record and get a null
        // reference below.
        if (!key) motionSearch(records.data(), source.data(), reference.data(), kSize, kSize);
        buildCandidates8(records.data(), source.data(), key ? nullptr : reference.data(), kSize,
                         kSize, key, stats);
        // Block (1, 1) is at index 1 × 4 + 1 = 5 in the row-major grid of 4 columns.
        return records[5];
    }
    // The unpruned list of block (1, 1) at motion vector (0, 0).
    CandidateList &collect(bool key) {
        // A fresh BlockCandidates is built on each call, so changes to the plane since the last
        // call take effect. The list member is reused and is replaced by the new collection.
        BlockCandidates candidates(source.data(), key ? nullptr : reference.data(), kSize, kSize,
                                   key, stats);
        // Passing an empty record gives motion vector (0, 0). The 1, 1 selects block (1, 1).
        candidates.collect(BlockRecord{}, 1, 1, list);
        return list;
    }
    // Returns the positions of every list entry of the given type, in list order. The tests use
    // these to follow one kind across its quantisers or steps.
    std::vector<int> indicesOf(uint8_t type) const {
        std::vector<int> found;
        for (int i = 0; i < list.size(); ++i)
            if (list[i].type == type) found.push_back(i);
        return found;
    }
    CandidateList list;
};

// Values range from 40 at (0, 0) to 40 + 63 + 35 = 138 at (7, 7), so they stay inside uint8 even
// after small offsets.
int gradient(int x, int y) {
    return 40 + 9 * x + 5 * y;
}

TEST(BlockCandidates, ABlockEqualToTheReferenceHasOnlySkip) {
    BlockFixture f(1);
    f.setBlock(gradient);
    f.referenceFromSource(0);
    // The reference is identical to the source at vector (0, 0), so skip is exact and no other
    // candidate may follow it.
    const BlockRecord &r = f.build(false);
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.types[0], kSkip);
    EXPECT_EQ(r.errors[0], 0);
    EXPECT_EQ(r.rates[0], static_cast<int32_t>(f.stats.estimate[0]));  // the block type alone
}

TEST(BlockCandidates, AFlatBlockHasOnlyFillAndInANonKeyFrameSkip) {
    BlockFixture f(2);
    f.setBlock([](int, int) { return 77; });
    // The reference becomes 80 everywhere in the block, so skip in the inter build is off by 3 on
    // all 64 pixels.
    f.referenceFromSource(3);
    const BlockRecord &key = f.build(true);
    ASSERT_EQ(key.count, 1);
    EXPECT_EQ(key.types[0], kFill);
    EXPECT_EQ(key.params[0], 77);
    EXPECT_EQ(key.errors[0], 0);

    const BlockRecord &inter = f.build(false);
    // In the inter build, skip with error 192 comes first and exact fill second. This matches the
    // fixed kind order checked in KindsComeInTheirFixedOrder.
    ASSERT_EQ(inter.count, 2);
    EXPECT_EQ(inter.types[0], kSkip);
    EXPECT_EQ(inter.errors[0], 3 * 64);
    EXPECT_EQ(inter.types[1], kFill);
    EXPECT_EQ(inter.errors[1], 0);
}

TEST(BlockCandidates, IntraNeedsACoefficientButInterAlwaysHasQuantiserZero) {
    BlockFixture f(3);
    // Nearly flat: one pixel off by one vanishes in the transform at q = 0.
    f.setBlock([](int x, int y) { return x == 3 && y == 4 ? 101 : 100; });
    int32_t coefs[64];
    int16_t quantised[64];
    tavi::codec::forwardDCT(&f.src(0, 0), BlockFixture::kSize, coefs);
    // This establishes that intra quantisation at q = 0 leaves no coefficient. The list must then
    // contain no intra entry at all, while fill still appears once.
    ASSERT_FALSE(tavi::codec::quantiseIntra(coefs, 0, quantised));
    f.collect(true);
    EXPECT_TRUE(f.indicesOf(kIntra).empty());
    EXPECT_EQ(f.indicesOf(kFill).size(), 1u);

    // A textured block whose difference to the reference is that small.
    f.setBlock(gradient);
    f.referenceFromSource(0);
    // The reference differs from the source by 1 at a single pixel. The difference computed next
    // is therefore -1 there and 0 elsewhere.
    f.ref(3, 4) += 1;
    int8_t diff[64];
    for (int i = 0; i < 64; ++i)
        diff[i] = static_cast<int8_t>(f.src(i % 8, i / 8) - f.ref(i % 8, i / 8));
    tavi::codec::forwardDCT(diff, 8, coefs);
    // Even though quantisation leaves nothing, the inter candidate at quantiser 0 must still be
    // listed, exactly once. The textured block still gets more than one intra quantiser.
    ASSERT_FALSE(tavi::codec::quantiseInter(coefs, 0, quantised));
    f.collect(false);
    const std::vector<int> inter = f.indicesOf(kInter);
    ASSERT_EQ(inter.size(), 1u);
    EXPECT_EQ(f.list[inter[0]].param, 0);
    EXPECT_GT(f.indicesOf(kIntra).size(), 1u);
}

// The intra and inter candidates of the unpruned list against the plain
// coding of every quantiser: quantisation, the bits the coefficient coding
// writes, the decoder's inverse transform, the error. Differences from none
// (the last inter quantiser with nothing left) to large.
TEST(BlockCandidates, TransformCandidatesEqualThePlainCoding) {
    std::mt19937 rng(21);
    const tavi::video::Estimates e(typicalStats());
    for (int round = 0; round < 60; ++round) {
        BlockFixture f(200 + round);
        // Noise amplitudes cycle through 1, 13, 25, 37 and 49 by round, so the blocks range from
        // almost smooth gradients to rough ones.
        const int noise = 1 + round % 5 * 12;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                f.src(x, y) =
                    static_cast<uint8_t>(gradient(x, y) + static_cast<int>(rng() % noise));
        // Reference spreads cycle through 0, 3, 24 and 256. A spread of 256 gives offsets from
        // -128 to 127, which wrap in uint8.
        const int spread = round % 4 == 0 ? 0 : round % 4 == 1 ? 3 : round % 4 == 2 ? 24 : 256;
        f.referenceFromSource(0);
        for (int i = 0; i < 64; ++i)
            f.ref(i % 8, i / 8) += static_cast<uint8_t>(
                spread == 0 ? 0 : static_cast<int>(rng() % spread) - spread / 2);
        // With no spread the difference would be all zero, so one pixel in row 3 is moved by 5 to
        // give the inter coding something to keep.
        if (spread == 0) f.ref(round % 8, 3) += 5;
        const uint8_t *src = &f.src(0, 0), *pred = &f.ref(0, 0);
        const ptrdiff_t stride = BlockFixture::kSize;

        // Intra: the block's own pixels; inter: the difference to the
        // reference at motion vector (0, 0).
        struct Expected {
            int64_t rate;
            int32_t error;
            unsigned q;
        };
        std::vector<Expected> intra, inter;
        int32_t coefs[64];
        int16_t quantised[64];
        uint8_t recon[64];
        tavi::codec::forwardDCT(src, stride, coefs);
        // Intra entries run from q = 0 up to the first q at which quantisation leaves nothing,
        // with at most 16 entries. The rate is the kind's estimate plus 256 per coefficient bit
        // plus 1024.
        for (unsigned q = 0; q < 16 && tavi::codec::quantiseIntra(coefs, q, quantised); ++q) {
            tavi::codec::inverseDCTIntra(recon, 8, quantised, q);
            intra.push_back(
                {e.s[5] + 256 * int64_t{tavi::codec::coefficientBitsScalar(quantised)} + 1024,
                 blockSad(recon, 8, src, stride), q});
        }
        int8_t diff[64];
        for (int i = 0; i < 64; ++i)
            diff[i] =
                static_cast<int8_t>(src[(i / 8) * stride + i % 8] - pred[(i / 8) * stride + i % 8]);
        tavi::codec::forwardDCT(diff, 8, coefs);
        // Inter entries include the first q that leaves nothing and then stop. When q = 0 already
        // leaves nothing, that gives the single entry seen in the previous test.
        for (unsigned q = 0; q < 16; ++q) {
            const bool ac = tavi::codec::quantiseInter(coefs, q, quantised);
            tavi::codec::inverseDCTInter(recon, 8, pred, stride, quantised, q);
            inter.push_back({e.s[6] + 256 * int64_t{tavi::codec::coefficientBitsScalar(quantised)} +
                                 e.s[4] + 1024,
                             blockSad(recon, 8, src, stride), q});
            if (!ac) break;
        }

        f.collect(false);
        // Each kind's list entries are matched to the expected ones in order, so they must appear
        // in ascending quantiser order with the same rate, error and parameter.
        for (auto [type, expected] : {std::pair{kIntra, &intra}, {kInter, &inter}}) {
            const std::vector<int> found = f.indicesOf(type);
            ASSERT_EQ(found.size(), expected->size()) << "round " << round << " type " << int{type};
            for (size_t n = 0; n < found.size(); ++n) {
                const Candidate &c = f.list[found[n]];
                EXPECT_EQ(c.rate, (*expected)[n].rate) << "round " << round << " q " << n;
                EXPECT_EQ(c.error, (*expected)[n].error) << "round " << round << " q " << n;
                EXPECT_EQ(c.param, (*expected)[n].q) << "round " << round << " q " << n;
            }
        }
    }
}

TEST(BlockCandidates, AResidueSeriesEndsAtTheFirstExactStep) {
    BlockFixture f(4);
    f.setBlock(gradient);
    f.referenceFromSource(0);
    // Every fifth reference pixel is moved by a value from -3 to 3, which gives a difference that
    // takes several residue steps to reach.
    for (int i = 0; i < 64; i += 5) f.ref(i % 8, i / 8) += static_cast<uint8_t>(i % 7 - 3);
    f.collect(false);
    const std::vector<int> steps = f.indicesOf(kResidue);
    ASSERT_GT(steps.size(), 3u);
    // Step n carries parameter n. Every step before the last has some error left and costs less
    // than the next one. Only the last step is exact.
    for (size_t n = 0; n < steps.size(); ++n) {
        const Candidate &c = f.list[steps[n]];
        EXPECT_EQ(c.param, n);
        if (n + 1 < steps.size()) {
            EXPECT_GT(c.error, 0) << n;
            EXPECT_LT(c.rate, f.list[steps[n + 1]].rate) << n;
        } else {
            EXPECT_EQ(c.error, 0);
        }
    }

    // A difference that needs more than 128 steps stops after step 127.
    f.setBlock([](int x, int y) { return (x * 37 + y * 91) % 256; });
    f.referenceFromSource(0);
    // Adding i × 29 + 64 with uint8 wrap-around makes differences large enough to need more than
    // 128 steps.
    for (int i = 0; i < 64; ++i) f.ref(i % 8, i / 8) += static_cast<uint8_t>(i * 29 + 64);
    f.collect(false);
    const std::vector<int> capped = f.indicesOf(kResidue);
    ASSERT_EQ(capped.size(), 128u);
    EXPECT_EQ(f.list[capped.back()].param, 127);
    EXPECT_GT(f.list[capped.back()].error, 0);
}

// Passes when each entry's type is found at or after the previous entry's rank. Because rank never
// falls, a kind appearing after a later kind drives rank to 9 and fails; repeats of the same kind
// are allowed.
TEST(BlockCandidates, KindsComeInTheirFixedOrder) {
    static constexpr uint8_t kOrder[] = {kSkip,    kFill,  kPattern, kRun, kIntra,
                                         kResidue, kInter, kMotion,  kRaw};
    for (int round = 0; round < 40; ++round) {
        BlockFixture f(100 + round);
        // Even rounds are key frames and odd rounds are inter frames, so the order is checked both
        // with and without a reference.
        f.collect(round % 2 == 0);
        int rank = 0;
        for (int i = 0; i < f.list.size(); ++i) {
            while (rank < 9 && kOrder[rank] != f.list[i].type) ++rank;
            ASSERT_LT(rank, 9) << "round " << round << " entry " << i;
        }
    }
}

// Each flattening of a series (going on from the segments the tolerance left
// alone) equals a flattening from scratch: values, stop, error (against the
// values, or against the four pixels each value stands for) and the mask of
// equal neighbours.
TEST(RunFlattening, SeriesEqualsFlatteningsFromScratch) {
    std::mt19937 rng(12);
    for (int round = 0; round < 400; ++round) {
        uint8_t v[64];
        // Each row of 64 values is a random walk clamped to 0–255, with steps of up to ±spread,
        // where spread runs from 1 to 64.
        const int spread = 1 + static_cast<int>(rng() % 64);
        int level = static_cast<int>(rng() % 256);
        for (uint8_t &x : v) {
            level = std::clamp(level + static_cast<int>(rng() % (2 * spread + 1)) - spread, 0, 255);
            x = static_cast<uint8_t>(level);
        }
        // In doubled rounds each value stands for four pixels, each within 4 of it. The summary's
        // error must then be measured against those pixels.
        uint8_t quads[64][4];
        for (int k = 0; k < 64; ++k)
            for (int j = 0; j < 4; ++j)
                quads[k][j] = static_cast<uint8_t>(
                    std::clamp(v[k] + static_cast<int>(rng() % 9) - 4, 0, 255));
        const bool doubled = round % 2 == 1;
        FlatteningSeries series(v, doubled ? quads : nullptr);
        unsigned tolerance = 0;
        for (int step = 0;; ++step) {
            // Now and then a tolerance that changes nothing, or one that
            // skips a step.
            if (step % 5 == 3) tolerance += rng() % 3;
            const FlatSummary summary = series.at(tolerance);
            uint8_t kept[64], plain[64];
            series.values(kept);
            // A flattening from scratch at the same tolerance. Its values, returned stop, error
            // and equal-neighbour mask must all match the series.
            const unsigned stop = flattenRuns(v, tolerance, plain);
            ASSERT_TRUE(std::equal(kept, kept + 64, plain)) << round << " t " << tolerance;
            ASSERT_EQ(summary.stop, stop) << round << " t " << tolerance;
            int32_t error = 0;
            for (int k = 0; k < 64; ++k)
                for (int j = 0; j < (doubled ? 4 : 1); ++j)
                    error += std::abs(plain[k] - (doubled ? quads[k][j] : v[k]));
            ASSERT_EQ(summary.error, error) << round << " t " << tolerance;
            ASSERT_EQ(summary.equalNext, equalNeighbours(plain)) << round << " t " << tolerance;
            // The series is finished once the stop reaches 256.
            if (stop >= 256) break;
            // The tolerance normally jumps to the returned stop. On every seventh step it is left
            // unchanged, so asking twice for the same tolerance must give the same result.
            if (step % 7 != 6) tolerance = stop;  // else the same tolerance again
        }
    }
}

}  // namespace
}  // namespace candidates_test
