// The codings of a bundle's chunk (the count field is written by the caller).
#include <cstdlib>

#include "codec/bit_length.h"
#include "video/bundle.h"

namespace tavi::video {

void Bundle::writeValues(codec::BitWriter &out, uint32_t n) {
    switch (coding_) {
        case BundleCoding::kTypes:
            writeTypes(out, n);
            return;
        case BundleCoding::kColours:
            writeColours(out, n);
            return;
        case BundleCoding::kDC:
            writeDC(out, n);
            return;
        case BundleCoding::kNibblePairs:
            writePatterns(out, n);
            return;
        case BundleCoding::kMagnitudeSign:
        case BundleCoding::kPlain:
            writeMagnitudes(out, n);
            return;
    }
}

// Each byte as its low nibble, then its high nibble.
void Bundle::writePatterns(codec::BitWriter &to, uint32_t n) {
    codec::BitWriter out = to;
    cursor_.read(n, [&](uint32_t byte) { putSymbols(out, byte & 15, 0, byte >> 4, 0); });
    to = out;
}

// Flag 1 and four zero bits when every value is 0; else flag 0 and each
// value's magnitude, for offsets with a sign bit after each one that is not 0
// (1: negative).
void Bundle::writeMagnitudes(codec::BitWriter &to, uint32_t n) {
    if (cursor_.nextAre(n, bias_)) {
        cursor_.skip(n);
        to.put(1, 1);
        to.put(0, 4);
        return;
    }
    codec::BitWriter out = to;
    out.put(0, 1);
    const bool withSign = coding_ == BundleCoding::kMagnitudeSign;
    cursor_.read(n, [&](uint32_t stored) {
        const int v = static_cast<int>(stored) - static_cast<int>(bias_);
        const unsigned magnitude = static_cast<unsigned>(std::abs(v)) & 15;
        const unsigned length = codes_[0].length[magnitude];
        out.put(codes_[0].code[magnitude] | (v < 0 ? 1u : 0u) << length,
                length + (withSign && v != 0 ? 1 : 0));
    });
    to = out;
}

// Symbols 0..11 are types; 12..15 repeat the previous value 4, 8, 12 or 32
// times. The previous value starts as 0 in each chunk; the flag bit 0 comes
// before the first value that differs from it, and a chunk of zeros only is
// flag 1 and a 4-bit 0.
void Bundle::writeTypes(codec::BitWriter &to, uint32_t n) {
    codec::BitWriter out = to;
    unsigned previous = 0;
    uint32_t pending = 0;
    bool flagged = false;
    const auto writeRepeat = [&](uint32_t count) {
        while (count > 0) {
            if (count > 32) {
                putSymbol(out, 15);
                count -= 32;
            } else if (count >= 13) {
                putSymbol(out, 14);
                count -= 12;
            } else if (count >= 9) {
                putSymbol(out, 13);
                count -= 8;
            } else if (count >= 5) {
                putSymbol(out, 12);
                count -= 4;
            } else {
                for (; count > 0; --count) putSymbol(out, previous);
            }
        }
    };
    cursor_.read(n, [&](uint32_t value) {
        if (value == previous) {
            ++pending;
            return;
        }
        if (!flagged) {
            out.put(0, 1);
            flagged = true;
        }
        writeRepeat(pending);
        pending = 0;
        putSymbol(out, value);
        previous = value;
    });
    if (!flagged) {
        out.put(1, 1);
        out.put(0, 4);
    } else {
        writeRepeat(pending);
    }
    to = out;
}

// Flag 1 and one colour when all colours of the chunk are equal, else flag 0
// and every colour; a colour is its high nibble in the tree of the previous
// colour's high nibble (carried across chunks), then its low nibble.
void Bundle::writeColours(codec::BitWriter &to, uint32_t n) {
    codec::BitWriter out = to;
    ValueChain::Cursor scan = cursor_;
    const uint32_t first = scan.next();
    unsigned context = writeContext_;
    const auto putColour = [&](uint32_t colour) {
        putSymbols(out, colour >> 4, static_cast<int>(context), colour & 15, kLowNibbleTable);
        context = colour >> 4;
    };
    if (scan.nextAre(n - 1, first)) {
        cursor_.skip(n);
        out.put(1, 1);
        putColour(first);
    } else {
        out.put(0, 1);
        cursor_.read(n, putColour);
    }
    writeContext_ = context;
    to = out;
}

// The first value whole (signed: magnitude in 10 bits and a sign when not 0),
// then the differences to the preceding value in groups of up to 8, each
// group headed by the largest bit length B of its magnitudes in 4 bits.
void Bundle::writeDC(codec::BitWriter &out, uint32_t n) {
    const auto valueOf = [this](uint32_t stored) {
        return static_cast<int>(stored) - static_cast<int>(bias_);
    };
    int previous = valueOf(cursor_.next());
    if (bias_ == 0) {
        out.put(static_cast<uint32_t>(previous), bits_);
    } else {
        out.put(static_cast<uint32_t>(std::abs(previous)), bits_ - 1);
        if (previous != 0) out.put(previous < 0 ? 1 : 0, 1);
    }
    for (uint32_t done = 1; done < n;) {
        const uint32_t group = n - done < 8 ? n - done : 8;
        int diff[8];
        unsigned top = 0;
        for (uint32_t i = 0; i < group; ++i) {
            const int value = valueOf(cursor_.next());
            diff[i] = value - previous;
            previous = value;
            const unsigned length = codec::bitLength(static_cast<uint32_t>(std::abs(diff[i])));
            if (length > top) top = length;
        }
        out.put(top, 4);
        for (uint32_t i = 0; i < group; ++i) {
            out.put(static_cast<uint32_t>(std::abs(diff[i])), top);
            if (diff[i] != 0) out.put(diff[i] < 0 ? 1 : 0, 1);
        }
        done += group;
    }
}

}  // namespace tavi::video
