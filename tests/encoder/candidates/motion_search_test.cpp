// The motion search: its visiting order, the tie rule, and that abandoning
// a sum row by row never changes the result.
#include "video/motion_search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "support/video_planes.h"

namespace candidates_test {
namespace {

using namespace tavi::video;

std::vector<int> offsets(uint32_t position, uint32_t extent, int range = kMotionRange) {
    int8_t order[2 * kMotionRange + 1];
    const int n = motionOffsets(position, extent, range, order);
    return {order, order + n};
}

std::vector<int> span(int from, int to) {
    std::vector<int> v;
    for (int d = from; d <= to; ++d) v.push_back(d);
    return v;
}

std::vector<int> join(std::vector<int> a, const std::vector<int> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MotionSearch, OffsetsRunUpwardsFromZeroThenFromTheMostNegative) {
    EXPECT_EQ(offsets(0, 64), span(0, 15));  // the top-left block: nothing negative
    EXPECT_EQ(offsets(24, 64), join(span(0, 15), span(-15, -1)));
    EXPECT_EQ(offsets(8, 64), join(span(0, 15), span(-8, -1)));
    EXPECT_EQ(offsets(48, 64), join(span(0, 8), span(-15, -1)));
    EXPECT_EQ(offsets(0, 8), span(0, 0));
    EXPECT_EQ(offsets(16, 40, 2), join(span(0, 2), span(-2, -1)));
}

struct Planes {
    uint32_t width, height;
    std::vector<uint8_t> source, reference;
    std::vector<BlockRecord> records;
    Planes(uint32_t w, uint32_t h, uint8_t sourceFill, uint8_t referenceFill)
        : width(w),
          height(h),
          source(size_t{w} * h, sourceFill),
          reference(size_t{w} * h, referenceFill),
          records(size_t{w / 8} * (h / 8)) {}
    void patch(std::vector<uint8_t> &plane, uint32_t x, uint32_t y, uint8_t value) {
        for (uint32_t j = 0; j < 8; ++j)
            for (uint32_t i = 0; i < 8; ++i) plane[(y + j) * width + x + i] = value;
    }
    void search(int range = kMotionRange) {
        motionSearch(records.data(), source.data(), reference.data(), width, height, range);
    }
    std::pair<int, int> vector(uint32_t bx, uint32_t by) const {
        const BlockRecord &r = records[by * (width / 8) + bx];
        return {r.motionX, r.motionY};
    }
};

TEST(MotionSearch, FirstOfEqualMinimaWins) {
    // Source blocks of 100 over a reference of 0 with patches of 99 (a sum of
    // 64) at two offsets of the block at (16, 16).
    Planes p(64, 64, 100, 0);
    p.patch(p.reference, 16 - 9, 16, 99);
    p.patch(p.reference, 16 + 3, 16, 99);
    p.search();
    EXPECT_EQ(p.vector(2, 2), std::make_pair(3, 0));

    Planes q(64, 64, 100, 0);
    q.patch(q.reference, 16, 16 - 1, 99);
    q.patch(q.reference, 16 - 4, 16 + 1, 99);
    q.search();
    EXPECT_EQ(q.vector(2, 2), std::make_pair(-4, 1));  // row offset 1 comes before -1

    // An exact match at offset 0 ends the search at once.
    Planes z(64, 64, 100, 100);
    z.search();
    EXPECT_EQ(z.vector(2, 2), std::make_pair(0, 0));
}

TEST(MotionSearch, TheTopLeftBlockFindsItsMatchInsideThePlane) {
    Planes p(64, 64, 100, 0);
    p.patch(p.reference, 3, 2, 100);
    p.search();
    EXPECT_EQ(p.vector(0, 0), std::make_pair(3, 2));
}

// The search without shortcuts: every offset in visiting order, full sums.
std::pair<int, int> plainSearch(const Planes &p, uint32_t x, uint32_t y, int range) {
    int32_t best = INT32_MAX;
    std::pair<int, int> found{0, 0};
    for (int dy : offsets(y, p.height, range)) {
        for (int dx : offsets(x, p.width, range)) {
            int32_t sad = 0;
            for (uint32_t j = 0; j < 8; ++j)
                for (uint32_t i = 0; i < 8; ++i)
                    sad += std::abs(p.source[(y + j) * p.width + x + i] -
                                    p.reference[(y + j + dy) * p.width + x + i + dx]);
            if (sad < best) {
                best = sad;
                found = {dx, dy};
            }
        }
    }
    return found;
}

// Planes narrower than the range, and wide ones whose inner blocks share
// their offsets, at the full and at smaller ranges.
TEST(MotionSearch, AgreesWithASearchWithoutShortcuts) {
    std::mt19937 rng(11);
    for (auto [w, h] : {std::pair{48u, 40u}, {72u, 24u}, {16u, 16u}, {120u, 16u}}) {
        for (int range : {kMotionRange, 4, 0}) {
            Planes p(w, h, 0, 0);
            p.source = qel::test::variedPicture(rng, w, h);
            p.reference = qel::test::relatedReference(rng, p.source, w, h);
            p.search(range);
            for (uint32_t by = 0; by < h / 8; ++by)
                for (uint32_t bx = 0; bx < w / 8; ++bx)
                    ASSERT_EQ(p.vector(bx, by), plainSearch(p, bx * 8, by * 8, range))
                        << w << "x" << h << " range " << range << " block " << bx << "," << by;
        }
    }
}

}  // namespace
}  // namespace candidates_test
