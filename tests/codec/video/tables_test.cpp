// The fixed tables of the video coder: quantiser tables, prefix trees, scans.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "codec/prefix_trees.h"
#include "codec/quant_tables.h"
#include "codec/scans.h"

namespace tavi::codec {
namespace {

// Spot values across the tables, including rows 0 and 15, so a change to how the tables are built
// shows up here.
TEST(QuantTables, TellingValues) {
    const QuantTables &t = quantTables();
    const int32_t intraRow0[8] = {65536, 90901, 85627, 91511, 65536, 61146, 48768, 24862};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(t.intraDequant[0][i], intraRow0[i]) << i;
    EXPECT_EQ(t.intraDequant[15][0], 2883584);
    EXPECT_EQ(t.intraQuant[0][0], 524288);
    EXPECT_EQ(t.interDequant[15][1], 4249624);
}

TEST(QuantTables, EntriesOneAboveTheRoundingRule) {
    // D_I[5][33] and Q_P[0][5] carry the +1; their neighbours follow the rule.
    const QuantTables &t = quantTables();
    // Each of these two entries is exactly one above the value its neighbours' rule would give.
    EXPECT_EQ(t.intraDequant[5][33], 576653 + 1);
    EXPECT_EQ(t.intraDequant[5][32], 415744);
    EXPECT_EQ(t.interQuant[0][5], 593148 + 1);
    EXPECT_EQ(t.interQuant[0][4], 466034);
}

// Every tree is a complete prefix code when read least significant bit first.
TEST(PrefixTrees, AreCompletePrefixCodes) {
    // A Kraft sum of exactly 1 means no code word is left unused. Lengths run from 1 to
    // kLongestTreeCode, and each code must fit its length.
    for (int t = 0; t < kTreeCount; ++t) {
        double kraft = 0;
        std::string words[kTreeSymbols];
        for (int k = 0; k < kTreeSymbols; ++k) {
            const int length = kTreeLengths[t][k];
            ASSERT_GE(length, 1);
            ASSERT_LE(length, static_cast<int>(kLongestTreeCode));
            ASSERT_LT(kTreeCodes[t][k], 1 << length) << "tree " << t << " position " << k;
            kraft += 1.0 / (1 << length);
            // Words are spelt least significant bit first, the order the bit writer sends them.
            for (int b = 0; b < length; ++b) words[k] += (kTreeCodes[t][k] >> b & 1) ? '1' : '0';
        }
        EXPECT_DOUBLE_EQ(kraft, 1.0) << "tree " << t;
        for (int a = 0; a < kTreeSymbols; ++a) {
            for (int b = 0; b < kTreeSymbols; ++b) {
                if (a == b) continue;
                // rfind(x, 0) == 0 means word b starts with word a. Every ordered pair is checked,
                // so no word prefixes another.
                EXPECT_NE(words[b].rfind(words[a], 0), 0u)
                    << "tree " << t << ": " << a << " prefixes " << b;
            }
        }
    }
}

// Every scan must visit all 64 positions once. In the coefficient scan, each even slot holds an
// even position and the next slot holds the position after it.
TEST(VideoScans, ArePermutationsAndTheCoefficientScanKeepsPairs) {
    // Sorting a permutation of 0..63 gives the identity, which the loop checks entry by entry.
    const auto isPermutation = [](const uint8_t *scan) {
        uint8_t sorted[64];
        std::copy(scan, scan + 64, sorted);
        std::sort(sorted, sorted + 64);
        for (int i = 0; i < 64; ++i)
            if (sorted[i] != i) return false;
        return true;
    };
    EXPECT_TRUE(isPermutation(kCoefficientScan));
    for (int s = 0; s < kRunScanCount; ++s)
        EXPECT_TRUE(isPermutation(kRunScans[s])) << "scan " << s;
    for (int k = 0; k < 64; k += 2) {
        EXPECT_EQ(kCoefficientScan[k] % 2, 0);
        EXPECT_EQ(kCoefficientScan[k + 1], kCoefficientScan[k] + 1);
    }
}

}  // namespace
}  // namespace tavi::codec
