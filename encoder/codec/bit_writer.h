// Bit writer of every video and audio bitstream of the format: fields are
// packed least significant bit first into 32-bit words stored little-endian.
// The output room is fixed; words that do not fit are dropped and the writer
// remembers that it overflowed, so a caller can refuse the result.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavi::codec {

class BitWriter {
public:
    BitWriter(uint8_t *out, size_t capacity) : out_(out), capacity_(capacity) {}

    // Appends the low n bits of value (n = 0..32).
    void put(uint32_t value, unsigned n) {
        pending_ |= (value & lowMask(n)) << fill_;
        fill_ += n;
        if (fill_ >= 32) {
            storeWord(static_cast<uint32_t>(pending_));
            pending_ >>= 32;
            fill_ -= 32;
        }
    }

    // Appends nbits bits of a stream written by another BitWriter (words
    // little-endian, padded to whole words).
    void putBits(const uint8_t *words, uint64_t nbits);

    // Pads with zero bits up to the next multiple of 32.
    void align() {
        if (fill_ > 0) {
            storeWord(static_cast<uint32_t>(pending_));
            pending_ = 0;
            fill_ = 0;
        }
    }

    // Bits appended so far (padding included once aligned).
    uint64_t bitCount() const { return words_ * 32 + fill_; }
    // Bytes stored so far: whole words only, so the size of an aligned stream.
    size_t bytes() const { return words_ * 4; }
    // True when a word did not fit the output room.
    bool overflowed() const { return overflowed_; }

    static uint64_t lowMask(unsigned n) { return (uint64_t{1} << n) - 1; }

private:
    void storeWord(uint32_t word) {
        const size_t at = words_ * 4;
        ++words_;
        if (overflowed_ || capacity_ < 4 || at > capacity_ - 4) {
            overflowed_ = true;
            return;
        }
        out_[at] = static_cast<uint8_t>(word);
        out_[at + 1] = static_cast<uint8_t>(word >> 8);
        out_[at + 2] = static_cast<uint8_t>(word >> 16);
        out_[at + 3] = static_cast<uint8_t>(word >> 24);
    }

    uint8_t *out_;
    size_t capacity_;
    size_t words_ = 0;
    uint64_t pending_ = 0;
    unsigned fill_ = 0;
    bool overflowed_ = false;
};

}  // namespace tavi::codec
