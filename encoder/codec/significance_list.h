// The list of coefficient groups that the coefficient and residue codings
// walk once per bit level, from the top level down. Each entry covers a group
// of scan positions; when its level (the largest bit length in the group) is
// reached it opens: 20 coefficients give up their first four and become the
// other 16, 16 coefficients split into four groups of four, four coefficients
// are coded one by one, and a single coefficient is coded. Coefficients that
// are not yet significant at the current level go to the front of the list,
// each one ahead of the previous, and wait for the next level.
#pragma once

#include <algorithm>
#include <cstdint>

namespace tavi::codec {

enum SignificanceMode : uint8_t {
    kGroupOfTwenty = 0,   // start..start+19, not yet opened
    kGroupOfSixteen = 1,  // start..start+15
    kGroupOfFour = 2,     // start..start+3
    kSingle = 3,          // start
};

struct SignificanceEntry {
    uint8_t start;
    uint8_t mode;
    int8_t level;  // kRemoved once coded
};

inline constexpr int8_t kRemoved = -1;

class SignificanceList {
public:
    void pushBack(SignificanceEntry e) { entries_[tail_++] = e; }
    void pushFront(SignificanceEntry e) { entries_[--head_] = e; }
    int head() const { return head_; }
    int tail() const { return tail_; }
    SignificanceEntry &at(int i) { return entries_[i]; }

private:
    // Each of the 64 scan positions goes to the front at most once; the back
    // holds the initial entries and the groups of four split off later.
    static constexpr int kFrontRoom = 64;
    SignificanceEntry entries_[kFrontRoom + 16];
    int head_ = kFrontRoom;
    int tail_ = kFrontRoom;
};

// One walk of the list at level j, writing the flag bits to out; emit(k, j)
// writes scan position k, which becomes significant at this level. m holds
// the bit length of every scan position.
template <class Sink, class Emit>
void walkSignificance(Sink &out, SignificanceList &list, const uint8_t m[64], unsigned j,
                      Emit &&emit) {
    const auto levelOf = [m](int start, int n) {
        return static_cast<int8_t>(*std::max_element(m + start, m + start + n));
    };
    const auto codeFour = [&](int start) {
        for (int k = start; k < start + 4; ++k) {
            if (m[k] != j) {
                out.put(1, 1);
                list.pushFront({static_cast<uint8_t>(k), kSingle, static_cast<int8_t>(m[k])});
            } else {
                out.put(0, 1);
                emit(k);
            }
        }
    };
    // Entries appended during the walk are visited in it; entries put at the
    // front wait for the next level.
    for (int i = list.head(); i < list.tail();) {
        SignificanceEntry &e = list.at(i);
        if (e.level == kRemoved) {
            ++i;
            continue;
        }
        if (static_cast<unsigned>(e.level) != j) {
            out.put(0, 1);
            ++i;
            continue;
        }
        out.put(1, 1);
        const uint8_t s = e.start;
        switch (e.mode) {
            case kSingle:
                e.level = kRemoved;
                emit(s);
                ++i;
                break;
            case kGroupOfFour:
                e.level = kRemoved;
                codeFour(s);
                ++i;
                break;
            case kGroupOfTwenty:  // the same entry asks its own bit again
                e = {static_cast<uint8_t>(s + 4), kGroupOfSixteen, levelOf(s + 4, 16)};
                codeFour(s);
                break;
            default:  // kGroupOfSixteen; the same entry asks its own bit again
                e = {s, kGroupOfFour, levelOf(s, 4)};
                for (int g = 4; g < 16; g += 4)
                    list.pushBack({static_cast<uint8_t>(s + g), kGroupOfFour, levelOf(s + g, 4)});
                break;
        }
    }
}

}  // namespace tavi::codec
