// Shortcuts of the candidate lists against the plain ways they replace:
// the residue steps found without writing and reading the coding, and the
// run cost walked on a mask of equal neighbours, and the counting sort of a
// block's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "codec/bit_reader.h"
#include "codec/bit_writer.h"
#include "codec/residue_coding.h"
#include "video/run_block.h"
#include "video/run_candidates.h"
#include "video/sorted_block.h"
#include "video/spatial_candidates.h"

namespace {

struct Step {
    uint32_t bits;
    int position;
    int value;
    bool operator==(const Step &) const = default;
};

TEST(ResidueSteps, AsADecoderReadsThem) {
    std::mt19937 rng(3);
    for (int trial = 0; trial < 3000; ++trial) {
        int8_t residue[64];
        const int range = trial % 3 == 0 ? 3 : trial % 3 == 1 ? 40 : 256;
        for (int8_t &r : residue)
            r = static_cast<int8_t>(rng() % 4 == 0 ? 0 : static_cast<int>(rng() % range) - range / 2);
        if (trial % 11 == 0) residue[rng() % 64] = -128;
        const size_t limit = trial % 4 == 0 ? 1 + rng() % 20 : SIZE_MAX;

        uint8_t words[1024];
        tavi::codec::BitWriter writer(words, sizeof words);
        tavi::codec::codeResidue(writer, residue);
        writer.align();
        tavi::codec::BitReader reader(words, writer.bytes());
        std::vector<Step> read, found;
        int16_t values[64];
        if (writer.bytes() > 0) {
            tavi::codec::readResidue(reader, values, [&](int position) {
                read.push_back({static_cast<uint32_t>(reader.position()), position, values[position]});
                return read.size() < limit;
            });
        }
        tavi::codec::residueSteps(residue, [&](uint32_t bits, int position, int value) {
            found.push_back({bits, position, value});
            return found.size() < limit;
        });
        ASSERT_EQ(read, found) << "trial " << trial;
    }
}

TEST(RunCost, MaskWalkEqualsTheCut) {
    std::mt19937 rng(5);
    TaviPlaneStats stats{};
    for (int k = 0; k < 8; ++k) stats.estimate[k] = 100 + 37 * k;
    const tavi::video::Estimates e(stats);
    for (int trial = 0; trial < 5000; ++trial) {
        uint8_t flat[64];
        int value = 0;
        for (uint8_t &x : flat) {
            if (rng() % (1 + trial % 8) == 0) value = static_cast<int>(rng() % 4);
            x = static_cast<uint8_t>(value);
        }
        const tavi::video::RunCut cut = tavi::video::cutRuns(flat);
        int64_t expected = 0;
        for (int i = 0; i < cut.count; ++i)
            expected += e.s[7] + 256 + (cut.repeat[i] ? 1 : cut.length[i]) * e.s[2];
        if (cut.extraColour) expected += e.s[2];
        ASSERT_EQ(expected, tavi::video::runCost(flat, e)) << "trial " << trial;
    }
}

// Flat, two-valued, narrow-range and full-range blocks.
TEST(SortBlockValues, EqualsComparisonSort) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 4000; ++trial) {
        const int range = trial % 4 == 0 ? 1 : trial % 4 == 1 ? 2 : trial % 4 == 2 ? 17 : 256;
        const int base = static_cast<int>(rng() % (257 - range));
        uint8_t values[64], expected[64], actual[64];
        for (uint8_t &v : values) v = static_cast<uint8_t>(base + static_cast<int>(rng() % range));
        std::copy(values, values + 64, expected);
        std::sort(expected, expected + 64);
        tavi::video::sortBlockValues(values, actual);
        ASSERT_TRUE(std::equal(expected, expected + 64, actual)) << "trial " << trial;
    }
}

}  // namespace
