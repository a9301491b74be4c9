/*
 * Decodes one plane's stream of values in chunks from a bit reader. `readTrees` first loads the
 * code tables that the chunk coding uses. `readChunkIfNeeded` then refills `values_` only once
 * `next_` has passed its last value, reading a count and then the chunk in the way `coding_`
 * selects. A zero count marks the plane's end, after which further calls read nothing. Signed
 * delta-coded values wrap within `bits_` through `wrap`.
 */
#include "media/tavi_bundle_reader.h"

#include <bit>

namespace qel::media {

// Signed values get a bias of half the range: 11 bits give 1024. With width 640 and 1 value per
// block, the largest count is 511 + 80 = 591, whose bit width is 10, so counts are read in 10
// bits.
BundleReader::BundleReader(const char *name, ChunkCoding coding, uint32_t width, unsigned bits,
                           unsigned valuesPerBlock, bool isSigned)
    : name_(name),
      coding_(coding),
      bits_(bits),
      bias_(isSigned ? 1 << (bits - 1) : 0),
      maxCount_(511 + width / 8 * valuesPerBlock) {
    countBits_ = static_cast<unsigned>(std::bit_width(maxCount_));
}

bool BundleReader::readTrees(tavi::codec::BitReader &in, std::string &error) {
    // Colours use 17 tables: 16 for the high nibble, chosen by the previous high nibble, and table
    // 16 for the low nibble. DC chunks use none; other codings use one.
    const int tables = coding_ == ChunkCoding::kColours ? 17 : coding_ == ChunkCoding::kDC ? 0 : 1;
    for (int t = 0; t < tables; ++t) {
        if (!trees_[t].readHeader(in, error)) {
            error = std::string(name_) + ": " + error;
            return false;
        }
    }
    return true;
}

bool BundleReader::readChunkIfNeeded(tavi::codec::BitReader &in, std::string &error) {
    // `ended_` is sticky: once a zero count is read, no more bits are read for this plane.
    if (ended_ || next_ < values_.size()) return true;
    const uint32_t count = in.read(countBits_);
    values_.clear();
    next_ = 0;
    if (count == 0) {
        ended_ = true;  // nothing more in this plane
        return true;
    }
    // Counts above `maxCount_` are refused before any values are decoded.
    if (count > maxCount_) {
        error = std::string(name_) + " chunk of " + std::to_string(count) +
                " values is larger than a chunk can be";
        return false;
    }
    values_.reserve(count);
    if (!readChunk(in, count, error)) {
        error = std::string(name_) + " chunk: " + error;
        return false;
    }
    return true;
}

// Masks to `bits_` bits around the bias. With 11 signed bits, 1030 becomes (2054 & 2047) − 1024 =
// −1018. With 8 unsigned bits, 300 becomes 44.
int BundleReader::wrap(int value) const {
    return ((value + bias_) & ((1 << bits_) - 1)) - bias_;
}

bool BundleReader::readChunk(tavi::codec::BitReader &in, uint32_t count, std::string &error) {
    switch (coding_) {
        case ChunkCoding::kTypes:
            return readTypes(in, count, error);
        case ChunkCoding::kDC:
            readDC(in, count);
            return true;
        case ChunkCoding::kNibblePairs:
            for (uint32_t i = 0; i < count; ++i) {
                // The low nibble comes first: low 5, then high 3, give 0x35 = 53.
                const unsigned low = trees_[0].decode(in);
                values_.push_back(static_cast<int>(low | trees_[0].decode(in) << 4));
            }
            return true;
        case ChunkCoding::kColours: {
            const auto colour = [&] {
                // `context_` is a member, so the high nibble of one chunk's last colour selects
                // the table for the next chunk's first colour.
                const unsigned high = trees_[context_].decode(in);
                context_ = high;
                return static_cast<int>(high << 4 | trees_[16].decode(in));
            };
            if (in.read(1)) {
                // `colour()` runs once here, so the context moves forward only once for the whole
                // chunk.
                values_.assign(count, colour());  // one colour for the whole chunk
            } else {
                for (uint32_t i = 0; i < count; ++i) values_.push_back(colour());
            }
            return true;
        }
        case ChunkCoding::kMagnitudeSign:
        case ChunkCoding::kPlain:
            if (in.read(1)) {
                // Every value is the one in the 4-bit field (0 when written by the encoder).
                values_.assign(count, static_cast<int>(in.read(4)));
                return true;
            }
            for (uint32_t i = 0; i < count; ++i) {
                int value = static_cast<int>(trees_[0].decode(in));
                // A sign bit is read only after a nonzero magnitude, so zero never costs a sign
                // bit.
                if (coding_ == ChunkCoding::kMagnitudeSign && value != 0 && in.read(1))
                    value = -value;
                values_.push_back(value);
            }
            return true;
    }
    return true;
}

// Flag 1: every value is the 4-bit value that follows. Flag 0: codes 0..11
// are values, 12..15 repeat the previous value (0 at the chunk's start) 4,
// 8, 12 or 32 times.
bool BundleReader::readTypes(tavi::codec::BitReader &in, uint32_t count, std::string &error) {
    if (in.read(1)) {
        values_.assign(count, static_cast<int>(in.read(4)));
        return true;
    }
    static constexpr uint32_t kRepeat[4] = {4, 8, 12, 32};
    int previous = 0;
    while (values_.size() < count) {
        const unsigned symbol = trees_[0].decode(in);
        if (symbol < 12) {
            previous = static_cast<int>(symbol);
            values_.push_back(previous);
            continue;
        }
        const uint32_t n = kRepeat[symbol - 12];
        // With a count of 10 and 8 values read, a symbol 12 (4 more) would reach 12, so the chunk
        // is refused.
        if (values_.size() + n > count) {
            error = "a repeat runs past the end of the chunk";
            return false;
        }
        // A repeat leaves `previous` unchanged, so repeats in a row all repeat the same value.
        values_.insert(values_.end(), n, previous);
    }
    return true;
}

// The first value whole (signed: 10-bit magnitude and a sign when not 0),
// then groups of up to 8 differences headed by their bit length in 4 bits,
// each a magnitude and a sign when not 0.
void BundleReader::readDC(tavi::codec::BitReader &in, uint32_t count) {
    const auto signedMagnitude = [&in](unsigned bits) {
        const int magnitude = static_cast<int>(in.read(bits));
        return magnitude != 0 && in.read(1) ? -magnitude : magnitude;
    };
    // An unsigned first value takes all `bits_` bits; a signed one takes `bits_` − 1 magnitude
    // bits plus a sign.
    int value = bias_ == 0 ? static_cast<int>(in.read(bits_)) : signedMagnitude(bits_ - 1);
    values_.push_back(value);
    while (values_.size() < count) {
        // Each group of up to 8 differences has its own length. A count of 20 is the first value,
        // then groups of 8, 8 and 3.
        const unsigned length = in.read(4);
        for (int i = 0; i < 8 && values_.size() < count; ++i) {
            // Each difference adds to the running value and `wrap` brings the sum back into range.
            value = wrap(value + signedMagnitude(length));
            values_.push_back(value);
        }
    }
}

}  // namespace qel::media
