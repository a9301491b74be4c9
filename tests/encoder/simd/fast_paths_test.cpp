// Shortcuts of the candidate lists against the plain ways they replace:
// the residue steps found without writing and reading the coding, the run
// cost walked on a mask of equal neighbours, the sort of a block's values,
// and the pattern colours and error found from the sorted values.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "codec/bit_reader.h"
#include "codec/bit_writer.h"
#include "codec/residue_coding.h"
#include "codec/simd_level.h"
#include "video/pattern_block.h"
#include "video/run_block.h"
#include "video/run_candidates.h"
#include "video/sorted_block.h"
#include "video/spatial_candidates.h"

namespace {

// One step of a residue as a reader sees it: the bit position reached, the position in the block
// and the value there. The defaulted equality lets whole step lists be compared.
struct Step {
    uint32_t bits;
    int position;
    int value;
    bool operator==(const Step &) const = default;
};

// residueSteps must report the same steps, at the same bit positions, as writing the coding and
// reading it back. It must also stop at the same step when the callback returns false.
TEST(ResidueSteps, AsADecoderReadsThem) {
    std::mt19937 rng(3);
    for (int trial = 0; trial < 3000; ++trial) {
        int8_t residue[64];
        // Value ranges cycle through 3, 40 and 256. After subtracting range / 2, the widest range
        // covers −128 to 127.
        const int range = trial % 3 == 0 ? 3 : trial % 3 == 1 ? 40 : 256;
        for (int8_t &r : residue)
            r = static_cast<int8_t>(rng() % 4 == 0 ? 0 : static_cast<int>(rng() % range) - range / 2);
        // Every eleventh trial places the extreme value −128 somewhere.
        if (trial % 11 == 0) residue[rng() % 64] = -128;
        // On every fourth trial the callbacks stop after 1 to 20 steps. Otherwise they never stop.
        const size_t limit = trial % 4 == 0 ? 1 + rng() % 20 : SIZE_MAX;

        uint8_t words[1024];
        tavi::codec::BitWriter writer(words, sizeof words);
        tavi::codec::codeResidue(writer, residue);
        // The reader is given exactly the bytes written, after alignment to a whole byte.
        writer.align();
        tavi::codec::BitReader reader(words, writer.bytes());
        std::vector<Step> read, found;
        int16_t values[64];
        // When the coding wrote no bytes there is nothing to read, and `read` stays empty.
        if (writer.bytes() > 0) {
            tavi::codec::readResidue(reader, values, [&](int position) {
                // The reader's position after the step is the bit count that residueSteps must
                // report without any writing.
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

// runCost walks a mask of equal neighbours. Its result must equal the cost summed over the runs
// that cutRuns finds.
TEST(RunCost, MaskWalkEqualsTheCut) {
    std::mt19937 rng(5);
    TaviPlaneStats stats{};
    // The estimates are 100, 137, …, 359, all different, so using the wrong slot changes the
    // total.
    for (int k = 0; k < 8; ++k) stats.estimate[k] = 100 + 37 * k;
    const tavi::video::Estimates e(stats);
    for (int trial = 0; trial < 5000; ++trial) {
        uint8_t flat[64];
        int value = 0;
        for (uint8_t &x : flat) {
            // The value changes with probability 1 / (1 + trial % 8), so runs range from single
            // pixels to long stretches. Values from 0 to 3 make runs that repeat earlier colours.
            if (rng() % (1 + trial % 8) == 0) value = static_cast<int>(rng() % 4);
            x = static_cast<uint8_t>(value);
        }
        const tavi::video::RunCut cut = tavi::video::cutRuns(flat);
        int64_t expected = 0;
        for (int i = 0; i < cut.count; ++i)
            expected += e.s[7] + 256 + (cut.repeat[i] ? 1 : cut.length[i]) * e.s[2];
        // An extra colour adds one more e.s[2].
        if (cut.extraColour) expected += e.s[2];
        ASSERT_EQ(expected, tavi::video::runCost(flat, e)) << "trial " << trial;
    }
}

// Blocks of the kinds that take the short ways and edges: flat, two
// values, all equal but one, narrow and full ranges, all values different,
// smooth gradients, a few distant clusters, and the ends of the range.
void randomBlock(std::mt19937 &rng, int trial, uint8_t block[64]) {
    // Returns a value from 0 to n − 1.
    const auto any = [&](int n) { return static_cast<int>(rng() % n); };
    switch (trial % 9) {
        case 0: std::fill(block, block + 64, static_cast<uint8_t>(any(256))); break;
        case 1: {
            const int a = any(256), b = any(256);
            for (int i = 0; i < 64; ++i) block[i] = static_cast<uint8_t>(any(2) ? a : b);
            break;
        }
        case 2:
            std::fill(block, block + 64, static_cast<uint8_t>(any(256)));
            block[any(64)] = static_cast<uint8_t>(any(256));
            break;
        case 3: {
            // The base is at most 256 − range, so base + range − 1 never passes 255. With range
            // 20, for example, the base is at most 236.
            const int range = 1 + any(20), base = any(257 - range);
            for (int i = 0; i < 64; ++i) block[i] = static_cast<uint8_t>(base + any(range));
            break;
        }
        case 4:
            for (int i = 0; i < 64; ++i) block[i] = static_cast<uint8_t>(any(256));
            break;
        case 5: {
            // The base is at most 192, so the 64 consecutive values end at 255 or below. Shuffling
            // makes them all different and out of order.
            const int base = any(193);
            for (int i = 0; i < 64; ++i) block[i] = static_cast<uint8_t>(base + i);
            std::shuffle(block, block + 64, rng);
            break;
        }
        case 6: {
            // The largest value is 99 + 7 × 7 + 7 × 7 + 2 = 199, so the gradient never wraps.
            const int base = any(100), dx = any(8), dy = any(8);
            for (int i = 0; i < 64; ++i)
                block[i] = static_cast<uint8_t>(base + dx * (i % 8) + dy * (i / 8) + any(3));
            break;
        }
        case 7: {
            int centre[3];
            for (int &c : centre) c = any(256);
            for (int i = 0; i < 64; ++i)
                block[i] = static_cast<uint8_t>(std::clamp(centre[any(3)] + any(9) - 4, 0, 255));
            break;
        }
        default:
            // Half the values are 255 and the rest are 0 or 1, covering both ends of the range.
            for (int i = 0; i < 64; ++i) block[i] = static_cast<uint8_t>(any(2) ? 255 : any(2));
            break;
    }
}

// The scalar sort is always checked. The AVX2 sort is checked only on processors that have AVX2.
TEST(SortBlockValues, EqualsComparisonSort) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 9000; ++trial) {
        uint8_t values[64], expected[64], actual[64];
        randomBlock(rng, trial, values);
        std::copy(values, values + 64, expected);
        std::sort(expected, expected + 64);
        tavi::video::sortBlockValuesScalar(values, actual);
        ASSERT_TRUE(std::equal(expected, expected + 64, actual)) << "trial " << trial;
        if (tavi::codec::cpuSimdLevel() < tavi::codec::SimdLevel::kAvx2) continue;
        tavi::video::sortBlockValuesAvx2(values, actual);
        ASSERT_TRUE(std::equal(expected, expected + 64, actual)) << "trial " << trial;
    }
}

// The pattern colours as first found: every split's score summed with
// binary searches for where each median falls among the values.
unsigned patternColoursBySearch(const uint8_t v[64]) {
    // prefix[k] is the sum of the first k values, so prefix[to] − prefix[from] sums v[from..to).
    int32_t prefix[65];
    prefix[0] = 0;
    for (int j = 0; j < 64; ++j) prefix[j + 1] = prefix[j] + v[j];
    // Sums |v − c| over the sorted part [from, to). lower_bound splits it into values below c,
    // which add c − v, and the rest, which add v − c. For {1, 3} with c = 2: below = 1, giving 2·1
    // − 1 + 3 − 2·1 = 2.
    const auto distance = [&](int c, int from, int to) {
        const int below =
            static_cast<int>(std::lower_bound(v + from, v + to, static_cast<uint8_t>(c)) - v);
        return c * (below - from) - (prefix[below] - prefix[from]) + (prefix[to] - prefix[below]) -
               c * (to - below);
    };
    int bestLo = -1, bestHi = -1, lastLo = -1, lastHi = -1;
    int32_t bestScore = INT32_MAX;
    // Each split puts v[0..i) in the low part. The search ends early once a split scores 0, since
    // none can beat it.
    for (int i = 1; i < 64 && bestScore > 0; ++i) {
        // A split between equal values would make two parts that share a value, so such splits are
        // skipped.
        if (v[i] == v[i - 1]) continue;
        // hi is taken from the middle of v[i..64): the middle value when the count is odd,
        // otherwise the mean of the two middle values. lo is taken from the middle of v[0..i).
        const int upper = 64 - i, middle = i + upper / 2;
        const int hi = upper % 2 == 1 ? v[middle] : (v[middle - 1] + v[middle]) / 2;
        const int lo = i % 2 == 1 ? (v[i / 2] + v[i / 2 + 1]) / 2 : v[i / 2];
        // A split with the same colours as the one before would score the same, so it is not
        // measured again.
        if (lo == lastLo && hi == lastHi) continue;
        lastLo = lo;
        lastHi = hi;
        const int32_t score = distance(lo, 0, i) + distance(hi, i, 64);
        // Strict less-than keeps the first split among equal scores.
        if (score < bestScore) {
            bestScore = score;
            bestLo = lo;
            bestHi = hi;
        }
    }
    // A block of one value never scores a split and returns 0. Otherwise the colours are packed as
    // lo + 256 × hi.
    return bestLo < 0 ? 0 : static_cast<unsigned>(bestLo + 256 * bestHi);
}

// The colours, and the candidate of an 8x8 block (error from the sorted
// values) and of a 16x16 area (error of the coded block) against the
// pattern coded and measured.
TEST(PatternCandidate, EqualsTheSearchAndTheCodedBlock) {
    std::mt19937 rng(13);
    TaviPlaneStats stats{};
    // The same spread of estimates as the run test.
    for (int k = 0; k < 8; ++k) stats.estimate[k] = 100 + 37 * k;
    const tavi::video::Estimates e(stats);
    for (int trial = 0; trial < 9000; ++trial) {
        uint8_t block[64], sorted[64], area[256];
        randomBlock(rng, trial, block);
        std::copy(block, block + 64, sorted);
        std::sort(sorted, sorted + 64);
        // The fast colour finder must match the split search exactly, including ties.
        const unsigned param = tavi::video::patternColours(sorted);
        ASSERT_EQ(patternColoursBySearch(sorted), param) << "trial " << trial;

        // Each block pixel covers 2 × 2 pixels of the area: i / 32 picks the block row and (i %
        // 16) / 2 the column. Noise from 0 to 4 is added so that the area and block errors differ.
        for (int i = 0; i < 256; ++i)
            area[i] = static_cast<uint8_t>(block[(i / 32) * 8 + (i % 16) / 2] + rng() % 5);
        for (const auto &measure :
             {tavi::video::ErrorMeasure::block(block, 8), tavi::video::ErrorMeasure::area(area, 16)}) {
            tavi::video::CandidateList list;
            tavi::video::addPattern(list, block, sorted, measure, e);
            // A zero parameter means no split was found, and addPattern then adds no candidate.
            ASSERT_EQ(list.size(), param == 0 ? 0 : 1) << "trial " << trial;
            if (param == 0) continue;
            uint8_t recon[64];
            tavi::video::codePattern(block, 8, param, recon, 8);
            EXPECT_EQ(list[0].type, tavi::video::kPattern);
            EXPECT_EQ(list[0].param, param);
            // The candidate's error must equal the error measured on the pattern actually coded.
            ASSERT_EQ(list[0].error, measure(recon)) << "trial " << trial;
        }
    }
}

}  // namespace
