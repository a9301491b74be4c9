// Every stored candidate list is strictly monotone, and every stored error
// is exactly what the block coder's reconstruction of that candidate leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include "support/video_planes.h"
#include "test_estimates.h"
#include "video/block_candidates.h"
#include "video/block_coder.h"
#include "video/high_plane_candidates.h"
#include "video/motion_search.h"

namespace candidates_test {
namespace {

using namespace tavi::video;

// A seeded plane pair, with a reference that is related to the source. Key planes hand a null
// reference to every builder and coder.
struct TestPlane {
    uint32_t width, height;
    bool key;
    std::vector<uint8_t> source, reference;
    const uint8_t *ref() const { return key ? nullptr : reference.data(); }

    TestPlane(unsigned seed, uint32_t w, uint32_t h, bool isKey) : width(w), height(h), key(isKey) {
        std::mt19937 rng(seed);
        source = qel::test::variedPicture(rng, w, h);
        reference = qel::test::relatedReference(rng, source, w, h);
    }

    // The block coder's reconstruction of the plane coded with records.
    std::vector<uint8_t> reconstruct(const std::vector<BlockRecord> &records) const {
        // The output buffer allows twice the plane size plus 4096 bytes. The 1 MiB scratch area
        // backs the pool that the coder draws from.
        std::vector<uint8_t> recon(source.size()), out(2 * source.size() + 4096);
        std::vector<uint8_t> scratch(1 << 20);
        ScratchPool pool(scratch.data(), scratch.size());
        const uint32_t size =
            encodePlane(recon.data(), out.data(), static_cast<uint32_t>(out.size()), pool,
                        records.data(), source.data(), ref(), width, height, key, nullptr);
        // A size of zero would mean the plane was not coded, so the reconstruction could not be
        // trusted.
        EXPECT_GT(size, 0u);
        return recon;
    }

    // The sum of absolute differences between the reconstruction and the source over a side × side
    // square whose top-left corner is (x, y).
    int32_t sad(const std::vector<uint8_t> &recon, uint32_t x, uint32_t y, uint32_t side) const {
        int32_t sum = 0;
        for (uint32_t j = y; j < y + side; ++j)
            for (uint32_t i = x; i < x + side; ++i)
                sum += std::abs(recon[j * width + i] - source[j * width + i]);
        return sum;
    }
};

// Along a stored list, each entry must cost strictly more rate and leave strictly less error than
// the one before it.
void expectMonotone(const BlockRecord &r, const char *what, size_t index) {
    for (int i = 1; i < r.count; ++i) {
        EXPECT_GT(r.rates[i], r.rates[i - 1]) << what << " " << index << " entry " << i;
        EXPECT_LT(r.errors[i], r.errors[i - 1]) << what << " " << index << " entry " << i;
    }
}

// Sizes whose height is not a multiple of 16 leave a block row without
// high-plane records.
struct Shape {
    unsigned seed;
    uint32_t width, height;
    bool key;
};
// The shapes mix key and inter frames. Widths of 40 and 56 also leave an 8-pixel column outside
// any 16x16 area.
constexpr Shape kShapes[] = {{1, 48, 40, true},
                             {2, 48, 40, false},
                             {3, 64, 48, false},
                             {4, 40, 56, true},
                             {5, 56, 32, false}};

TEST(CandidateReconstruction, EightByEightErrorsAreTheCodersErrors) {
    std::set<int> kinds;
    for (const Shape &shape : kShapes) {
        const TestPlane plane(shape.seed, shape.width, shape.height, shape.key);
        const uint32_t columns = plane.width / 8;
        // One record per 8x8 block, in row-major order.
        std::vector<BlockRecord> records(size_t{columns} * (plane.height / 8));
        if (!plane.key)
            motionSearch(records.data(), plane.source.data(), plane.reference.data(), plane.width,
                         plane.height);
        buildCandidates8(records.data(), plane.source.data(), plane.ref(), plane.width,
                         plane.height, plane.key, typicalStats());
        int longest = 0;
        for (size_t b = 0; b < records.size(); ++b) {
            // Every block must keep between 1 and kMaxCandidates candidates.
            ASSERT_GE(records[b].count, 1);
            ASSERT_LE(records[b].count, kMaxCandidates);
            expectMonotone(records[b], "block", b);
            kinds.insert(records[b].types, records[b].types + records[b].count);
            longest = std::max<int>(longest, records[b].count);
        }
        // Candidate c of every block (the last one where a list is shorter).
        for (int c = 0; c < longest; ++c) {
            // Each pass codes the whole plane with the c-th candidate of every block. Blocks with
            // shorter lists use their last candidate, so their neighbours still see a valid
            // choice.
            std::vector<BlockRecord> coded = records;
            for (BlockRecord &r : coded) {
                const int k = std::min<int>(c, r.count - 1);
                r.type = r.types[k];
                r.param = r.params[k];
            }
            const std::vector<uint8_t> recon = plane.reconstruct(coded);
            for (size_t b = 0; b < records.size(); ++b) {
                // Blocks whose lists are shorter than c + 1 are coded but not checked in this
                // pass.
                if (c >= records[b].count) continue;
                const uint32_t x = static_cast<uint32_t>(b % columns) * 8;
                const uint32_t y = static_cast<uint32_t>(b / columns) * 8;
                ASSERT_EQ(plane.sad(recon, x, y, 8), records[b].errors[c])
                    << "seed " << shape.seed << " block " << b << " candidate " << c << " type "
                    << int{records[b].types[c]} << " param " << records[b].params[c];
            }
        }
    }
    // Across all shapes, each of the nine kinds must be chosen at least once, so every kind's
    // stored error is checked against the coder.
    EXPECT_EQ(kinds, (std::set<int>{kSkip, kMotion, kRun, kResidue, kIntra, kFill, kInter, kPattern,
                                    kRaw}));
}

TEST(CandidateReconstruction, ScaledErrorsAreTheCodersErrorsOnTheWholeArea) {
    std::set<int> kinds;
    for (const Shape &shape : kShapes) {
        const TestPlane plane(shape.seed, shape.width, shape.height, shape.key);
        const uint32_t columns = plane.width / 8, areaColumns = plane.width / 16;
        // Area rows use height / 16, so for heights 40 and 56 the last block row has no area above
        // it.
        std::vector<BlockRecord> high(size_t{areaColumns} * (plane.height / 16));
        buildCandidates16(high.data(), plane.source.data(), plane.ref(), plane.width, plane.height,
                          plane.key, typicalStats());
        int longest = 0;
        for (size_t a = 0; a < high.size(); ++a) {
            // Unlike block lists, an area may have no candidates at all. That case is skipped
            // below.
            ASSERT_LE(high[a].count, kMaxCandidates - 1);
            expectMonotone(high[a], "area", a);
            kinds.insert(high[a].types, high[a].types + high[a].count);
            longest = std::max<int>(longest, high[a].count);
        }
        // At least one area per shape must offer more than one candidate, so the loop below checks
        // more than a single choice.
        ASSERT_GT(longest, 1);
        for (int c = 0; c < longest; ++c) {
            // Blocks outside every area, and blocks of areas without candidates, are coded raw.
            std::vector<BlockRecord> low(size_t{columns} * (plane.height / 8), BlockRecord{});
            for (BlockRecord &r : low) r.type = kRaw;
            for (size_t a = 0; a < high.size(); ++a) {
                if (high[a].count == 0) continue;
                const int k = std::min<int>(c, high[a].count - 1);
                // The area's top-left block sits at block row 2 × (a / areaColumns) and block
                // column 2 × (a % areaColumns). For example, width 48 gives 6 columns and 3 area
                // columns, so area 4 starts at block 2 × 6 + 2 = 14.
                BlockRecord *topLeft =
                    &low[(a / areaColumns) * 2 * columns + (a % areaColumns) * 2];
                // The top-left block is marked kScaled and carries the candidate's parameter, the
                // top-right block carries the candidate's kind, and both lower blocks are marked
                // kScaled.
                topLeft[0].type = kScaled;
                topLeft[0].param = high[a].params[k];
                topLeft[1].type = high[a].types[k];
                topLeft[columns].type = topLeft[columns + 1].type = kScaled;
            }
            const std::vector<uint8_t> recon = plane.reconstruct(low);
            for (size_t a = 0; a < high.size(); ++a) {
                if (c >= high[a].count) continue;
                const uint32_t x = static_cast<uint32_t>(a % areaColumns) * 16;
                const uint32_t y = static_cast<uint32_t>(a / areaColumns) * 16;
                // The whole 16x16 area is compared with the error stored for the area candidate.
                ASSERT_EQ(plane.sad(recon, x, y, 16), high[a].errors[c])
                    << "seed " << shape.seed << " area " << a << " candidate " << c;
            }
        }
    }
    // Only these five kinds are built for areas.
    EXPECT_EQ(kinds, (std::set<int>{kRun, kIntra, kFill, kPattern, kRaw}));
}

TEST(CandidateReconstruction, AnAreaThatShrinksToTheReferenceHasNoCandidates) {
    TestPlane plane(9, 32, 32, false);
    // Area (1, 1) is made of 2x2 squares, and the reference holds them too.
    for (uint32_t y = 16; y < 32; ++y)
        for (uint32_t x = 16; x < 32; ++x)
            plane.source[y * 32 + x] = plane.reference[y * 32 + x] =
                static_cast<uint8_t>((x / 2) * 13 + (y / 2) * 7);
    // In a 32x32 plane the areas form a 2x2 grid, so area (1, 1) is index 3.
    std::vector<BlockRecord> high(4);
    buildCandidates16(high.data(), plane.source.data(), plane.ref(), 32, 32, false, typicalStats());
    // When the area is built from 2x2 squares and the reference matches it, the inter build leaves
    // the area with no candidates.
    EXPECT_EQ(high[3].count, 0);
    // A key build of the same area, with no reference, must still offer candidates.
    buildCandidates16(high.data(), plane.source.data(), nullptr, 32, 32, true, typicalStats());
    EXPECT_GT(high[3].count, 0);
}

}  // namespace
}  // namespace candidates_test
