// Bounded reader of a least-significant-bit-first stream of little-endian
// 32-bit words. It never touches memory beyond the buffer it was given: past
// the end it delivers zero bits and reports itself exhausted, so a reader of
// hostile data can finish its current structure and then refuse it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavi::codec {

class BitReader {
public:
    BitReader(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    // Takes the next n bits (n = 0..32).
    uint32_t read(unsigned n) {
        if (cached_ < n) refill();
        const uint32_t value = static_cast<uint32_t>(cache_ & lowMask(n));
        cache_ >>= n;
        cached_ -= n;
        position_ += n;
        return value;
    }

    // The next n bits (n = 0..32) without taking them.
    uint32_t peek(unsigned n) {
        if (cached_ < n) refill();
        return static_cast<uint32_t>(cache_ & lowMask(n));
    }

    void skip(unsigned n) { read(n); }

    // Bits taken so far.
    uint64_t position() const { return position_; }
    // True once more bits were taken than the buffer holds.
    bool exhausted() const { return position_ > uint64_t{size_} * 8; }
    // Bytes taken so far, rounded up to whole 32-bit words.
    uint64_t wordAlignedBytes() const { return (position_ + 31) / 32 * 4; }

private:
    static uint64_t lowMask(unsigned n) { return (uint64_t{1} << n) - 1; }

    void refill() {
        while (cached_ <= 56) {
            const uint64_t byte = next_ < size_ ? data_[next_] : 0;
            ++next_;
            cache_ |= byte << cached_;
            cached_ += 8;
        }
    }

    const uint8_t *data_;
    size_t size_;
    size_t next_ = 0;
    uint64_t cache_ = 0;
    unsigned cached_ = 0;
    uint64_t position_ = 0;
};

}  // namespace tavi::codec
