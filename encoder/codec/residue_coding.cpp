/*
 * Codes a residue block bit plane by bit plane and reads it back, keeping one order of bits in
 * three forms: codeResidue writes the bits, residueSteps replays the same order with BitCounter to
 * report each step and the coding length up to it, and ResidueReader reads flags and signs,
 * learning group levels only from the flags. All three handle top - 1 in 3 bits, then at each
 * level from top down the refinement bits of coefficients made significant at a higher level, then
 * one walk of the significance list. A change to that order in one of them has to be made in all
 * three.
 */
#include "codec/residue_coding.h"

#include <cstdlib>
#include <initializer_list>

#include "codec/bit_length.h"
#include "codec/scans.h"
#include "codec/significance_list.h"

namespace tavi::codec {

namespace {

// The residue's magnitudes in scan order and their bit lengths; returns the
// largest length (0 for an all-zero residue).
unsigned scanMagnitudes(const int8_t residue[64], uint8_t magnitude[64], uint8_t m[64]) {
    unsigned top = 0;
    for (int k = 0; k < 64; ++k) {
        // std::abs of -128 gives 128, which still fits in uint8_t.
        magnitude[k] = static_cast<uint8_t>(std::abs(residue[kCoefficientScan[k]]));
        m[k] = static_cast<uint8_t>(bitLength(magnitude[k]));
        if (m[k] > top) top = m[k];
    }
    return top;
}

// The groups a significance walk starts from: three of twenty, then the first four.
void startWalk(SignificanceList &list, const uint8_t m[64]) {
    // Scan positions 4..63 go in as three groups of twenty and 0..3 as one group of four, each
    // carrying its largest bit length as its level; ResidueReader::run pushes the same starts in
    // the same order, so the writer's and reader's lists stay entry for entry in step.
    for (uint8_t s : {4, 24, 44}) {
        list.pushBack(
            {s, kGroupOfTwenty, static_cast<int8_t>(*std::max_element(m + s, m + s + 20))});
    }
    list.pushBack({0, kGroupOfFour, static_cast<int8_t>(*std::max_element(m, m + 4))});
}

}  // namespace

uint32_t codeResidue(BitWriter &out, const int8_t residue[64]) {
    uint8_t m[64];
    uint8_t magnitude[64];
    const unsigned top = scanMagnitudes(residue, magnitude, m);
    // An all-zero residue writes nothing, not even the 3-bit header.
    if (top == 0) return 0;
    const uint64_t start = out.bitCount();
    // Example: a largest magnitude of 5 has bit length 3, so 2 goes in 3 bits and the levels run
    // 3, 2, 1.
    out.put(top - 1, 3);

    SignificanceList list;
    startWalk(list, m);

    uint8_t significant[64];
    int significantCount = 0;
    for (unsigned j = top; j >= 1; --j) {
        const unsigned mask = 1u << (j - 1);
        // Only coefficients made significant at a higher level are refined here; those found in
        // this level's walk get their first refinement bit at the next level. Magnitude 5 becomes
        // significant at level 3 (mask 4), then gets bit 0 at mask 2 and bit 1 at mask 1.
        for (int i = 0; i < significantCount; ++i)
            out.put((magnitude[significant[i]] & mask) ? 1 : 0, 1);
        walkSignificance(out, list, m, j, [&](int k) {
            out.put(residue[kCoefficientScan[k]] < 0 ? 1 : 0, 1);
            significant[significantCount++] = static_cast<uint8_t>(k);
        });
    }
    return static_cast<uint32_t>(out.bitCount() - start);
}

namespace {

// Counts the bits a walk would write.
struct BitCounter {
    // Serves as walkSignificance's sink in place of a BitWriter: each put adds n and ignores the
    // value, since only lengths are reported.
    uint32_t bits = 0;
    void put(uint32_t, unsigned n) { bits += n; }
};

}  // namespace

void residueSteps(const int8_t residue[64], ResidueStepObserver onStep, void *context) {
    uint8_t m[64];
    uint8_t magnitude[64];
    const unsigned top = scanMagnitudes(residue, magnitude, m);
    if (top == 0) return;
    BitCounter out;
    out.put(top - 1, 3);

    SignificanceList list;
    startWalk(list, m);

    uint8_t significant[64];
    uint16_t reached[64];  // magnitude a decoder has so far
    int significantCount = 0;
    bool stopped = false;
    // A step reports the magnitude reached so far with the residue's sign, and out.bits already
    // includes the bit that caused it (refinement bit or sign).
    const auto step = [&](int k) {
        const int value = residue[kCoefficientScan[k]] < 0 ? -reached[k] : reached[k];
        if (!onStep(context, out.bits, kCoefficientScan[k], value)) stopped = true;
    };
    for (unsigned j = top; j >= 1 && !stopped; --j) {
        const unsigned mask = 1u << (j - 1);
        for (int i = 0; i < significantCount && !stopped; ++i) {
            // Every refinement bit is counted whatever its value, but only a 1 is a step: for
            // magnitude 5 reached goes 4, stays 4 on the 0 bit, then becomes 5.
            out.put(0, 1);
            const int k = significant[i];
            if (magnitude[k] & mask) {
                reached[k] = static_cast<uint16_t>(reached[k] + mask);
                step(k);
            }
        }
        if (stopped) break;
        walkSignificance(out, list, m, j, [&](int k) {
            // walkSignificance keeps visiting entries after a stop, so this guard keeps it from
            // recording further steps.
            if (stopped) return;
            out.put(0, 1);  // the sign
            reached[k] = static_cast<uint16_t>(mask);
            significant[significantCount++] = static_cast<uint8_t>(k);
            step(k);
        });
    }
}

namespace {

// Reads the coding from its own description: the reader learns the group
// levels only from the flag bits.
class ResidueReader {
public:
    ResidueReader(BitReader &in, int16_t values[64], ResidueStepFn onStep, void *context)
        : in_(in), values_(values), onStep_(onStep), context_(context) {}

    unsigned run() {
        for (int i = 0; i < 64; ++i) values_[i] = 0;
        const unsigned top = in_.read(3) + 1;
        // Every level starts at 0: walk only tests for kRemoved and takes the writer's 0/1 flag
        // from the stream instead of comparing levels.
        list_.pushBack({4, kGroupOfTwenty, 0});
        list_.pushBack({24, kGroupOfTwenty, 0});
        list_.pushBack({44, kGroupOfTwenty, 0});
        list_.pushBack({0, kGroupOfFour, 0});
        for (unsigned j = top; j >= 1 && !stopped_; --j) {
            mask_ = 1u << (j - 1);
            const int refined = significantCount_;
            for (int i = 0; i < refined && !stopped_; ++i) {
                if (in_.read(1)) {
                    const int k = significant_[i];
                    magnitude_[k] = static_cast<uint16_t>(magnitude_[k] + mask_);
                    step(k);
                }
            }
            walk();
        }
        return steps_;
    }

private:
    void walk() {
        for (int i = list_.head(); i < list_.tail() && !stopped_;) {
            SignificanceEntry &e = list_.at(i);
            // A 0 flag means the writer found this group's level below the current one, so the
            // entry stays for a lower level.
            if (e.level == kRemoved || !in_.read(1)) {
                ++i;
                continue;
            }
            const uint8_t s = e.start;
            switch (e.mode) {
                case kSingle:
                    e.level = kRemoved;
                    becomeSignificant(s);
                    ++i;
                    break;
                case kGroupOfFour:
                    e.level = kRemoved;
                    readFour(s);
                    ++i;
                    break;
                case kGroupOfTwenty:
                    // As in walkSignificance, i is not advanced: the entry now covers the other
                    // sixteen and its flag is read again at this same level.
                    e.start = static_cast<uint8_t>(s + 4);
                    e.mode = kGroupOfSixteen;
                    readFour(s);
                    break;
                default:
                    e.mode = kGroupOfFour;
                    for (int g = 4; g < 16; g += 4)
                        list_.pushBack({static_cast<uint8_t>(s + g), kGroupOfFour, 0});
                    break;
            }
        }
    }

    void readFour(int start) {
        for (int k = start; k < start + 4 && !stopped_; ++k) {
            // A 1 flag means not yet significant: the coefficient waits at the front as a single
            // for a lower level; a 0 means it becomes significant now and its sign bit follows.
            if (in_.read(1))
                list_.pushFront({static_cast<uint8_t>(k), kSingle, 0});
            else
                becomeSignificant(k);
        }
    }

    void becomeSignificant(int k) {
        negative_[k] = in_.read(1) != 0;
        // The first magnitude is this level's bit; later refinement bits add the lower ones, so
        // three header bits allow at most 128 + 64 + ... + 1 = 255.
        magnitude_[k] = static_cast<uint16_t>(mask_);
        significant_[significantCount_++] = static_cast<uint8_t>(k);
        step(k);
    }

    void step(int k) {
        const int position = kCoefficientScan[k];
        values_[position] = static_cast<int16_t>(negative_[k] ? -magnitude_[k] : magnitude_[k]);
        ++steps_;
        if (!onStep_(context_, position)) stopped_ = true;
    }

    BitReader &in_;
    int16_t *values_;
    ResidueStepFn onStep_;
    void *context_;
    SignificanceList list_;
    uint16_t magnitude_[64] = {};
    bool negative_[64] = {};
    uint8_t significant_[64];
    int significantCount_ = 0;
    unsigned mask_ = 0;
    unsigned steps_ = 0;
    bool stopped_ = false;
};

}  // namespace

unsigned readResidue(BitReader &in, int16_t values[64], ResidueStepFn onStep, void *context) {
    return ResidueReader(in, values, onStep, context).run();
}

unsigned decodeResidue(BitReader &in, unsigned steps, int16_t values[64]) {
    // Zero steps reads nothing and leaves every value at 0.
    if (steps == 0) {
        for (int i = 0; i < 64; ++i) values[i] = 0;
        return 0;
    }
    unsigned taken = 0;
    // The callback allows exactly steps steps: with steps 2, the first call makes taken 1 and goes
    // on, the second makes it 2 and stops reading.
    return readResidue(in, values, [&](int) { return ++taken < steps; });
}

}  // namespace tavi::codec
