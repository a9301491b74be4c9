#include "media/tavi_coefficient_reader.h"

#include <initializer_list>

#include "codec/scans.h"

namespace qel::media {
namespace {

// A group of scan positions still to be opened.
struct Group {
    uint8_t start;
    uint8_t kind;  // 20, 16, 4 or 1 positions
    bool done;
};

class CoefficientReader {
public:
    CoefficientReader(tavi::codec::BitReader &in, int16_t *coefs) : in_(in), coefs_(coefs) {}

    void run() {
        const unsigned top = in_.read(4);
        for (uint8_t start : {4, 24, 44}) append({start, 20, false});
        for (uint8_t k = 1; k <= 3; ++k) append({k, 1, false});
        for (unsigned level = top; level >= 1; --level) walk(level);
    }

private:
    static constexpr int kFront = 64;  // each position goes to the front at most once

    void append(Group g) { groups_[tail_++] = g; }
    void prepend(Group g) { groups_[--head_] = g; }

    // Visits the list from its current front to its end, also visiting the
    // groups appended meanwhile; each group answers one bit: 1 when it opens
    // at this level.
    void walk(unsigned level) {
        for (int i = head_; i < tail_;) {
            Group &g = groups_[i];
            if (g.done || !in_.read(1)) {
                ++i;
                continue;
            }
            switch (g.kind) {
                case 1:
                    g.done = true;
                    readValue(g.start, level);
                    ++i;
                    break;
                case 4:
                    g.done = true;
                    readFour(g.start, level);
                    ++i;
                    break;
                case 20: {
                    // The first four are read; the other 16 ask again.
                    const uint8_t start = g.start;
                    g.start = static_cast<uint8_t>(start + 4);
                    g.kind = 16;
                    readFour(start, level);
                    break;
                }
                default:  // 16: four groups of four, the first asks again
                    g.kind = 4;
                    for (int k = 4; k < 16; k += 4)
                        append({static_cast<uint8_t>(g.start + k), 4, false});
                    break;
            }
        }
    }

    // Per position a bit: 0, its value follows; 1, it waits at the front.
    void readFour(uint8_t start, unsigned level) {
        for (uint8_t k = start; k < start + 4; ++k) {
            if (in_.read(1))
                prepend({k, 1, false});
            else
                readValue(k, level);
        }
    }

    // The magnitude's top bit is the level; below it level-1 bits, then a
    // sign bit.
    void readValue(uint8_t k, unsigned level) {
        const int magnitude = static_cast<int>((1u << (level - 1)) | in_.read(level - 1));
        const int value = in_.read(1) ? -magnitude : magnitude;
        coefs_[tavi::codec::kCoefficientScan[k]] = static_cast<int16_t>(value);
    }

    tavi::codec::BitReader &in_;
    int16_t *coefs_;
    Group groups_[kFront + 16];
    int head_ = kFront;
    int tail_ = kFront;
};

}  // namespace

void readCoefficients(tavi::codec::BitReader &in, int16_t coefs[64]) {
    CoefficientReader(in, coefs).run();
}

}  // namespace qel::media
