// Bit stream of an audio block: fields are packed least significant bit
// first into 32-bit words stored little-endian; a field may continue into the
// next word, and a block ends on a word boundary.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavi::audio {

class AudioBitWriter {
public:
    AudioBitWriter(uint8_t *out, size_t capacity) : out_(out), capacity_(capacity) {}

    // Appends the low `bits` bits of value (bits at most 32).
    void put(uint32_t value, uint32_t bits) {
        if (bits == 0) return;
        if (bits < 32) value &= (1u << bits) - 1;
        pending_ |= static_cast<uint64_t>(value) << count_;
        count_ += bits;
        if (count_ >= 32) {
            storeWord(static_cast<uint32_t>(pending_));
            pending_ >>= 32;
            count_ -= 32;
        }
    }

    // Pads with zero bits to a word boundary; returns the bytes written.
    size_t finish() {
        if (count_ > 0) storeWord(static_cast<uint32_t>(pending_));
        pending_ = 0;
        count_ = 0;
        return size_;
    }

    // True when the output room was too small (the words beyond it are lost).
    bool overflowed() const { return overflowed_; }

private:
    void storeWord(uint32_t word) {
        if (size_ + 4 > capacity_) {
            overflowed_ = true;
            return;
        }
        for (int i = 0; i < 4; ++i) out_[size_++] = static_cast<uint8_t>(word >> (8 * i));
    }

    uint8_t *out_;
    size_t capacity_;
    size_t size_ = 0;
    uint64_t pending_ = 0;
    uint32_t count_ = 0;
    bool overflowed_ = false;
};

class AudioBitReader {
public:
    AudioBitReader(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    // Takes the next `bits` bits (at most 32); past the end it returns 0 and
    // marks the stream as failed.
    uint32_t get(uint32_t bits) {
        uint32_t value = 0;
        for (uint32_t i = 0; i < bits; ++i, ++position_) {
            const size_t byte = position_ / 8;
            if (byte >= size_) {
                failed_ = true;
                return 0;
            }
            value |= static_cast<uint32_t>((data_[byte] >> (position_ % 8)) & 1u) << i;
        }
        return value;
    }

    bool failed() const { return failed_; }

    // Bytes taken so far, rounded up to whole 32-bit words.
    size_t wordAlignedBytes() const { return (position_ + 31) / 32 * 4; }

private:
    const uint8_t *data_;
    size_t size_;
    size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace tavi::audio
