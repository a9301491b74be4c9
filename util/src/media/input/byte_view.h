// Bounds-checked reads of little- and big-endian values from a block of
// bytes: a read past the end answers false and leaves the value alone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qel::media::input {

// Does not own the bytes; the caller keeps them alive as long as the view is in use.
class ByteView {
public:
    ByteView(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    const uint8_t *data() const { return data_; }
    size_t size() const { return size_; }
    // Checks offset first so that size_ - offset cannot wrap and offset + count cannot overflow.
    // For size 10 and offset 8, a count of 2 fits and a count of 3 does not.
    bool has(size_t offset, size_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }

    bool u8(size_t offset, uint32_t &value) const {
        if (!has(offset, 1)) return false;
        value = data_[offset];
        return true;
    }
    // Low byte first: the bytes 0x34 0x12 read as 0x1234.
    bool le16(size_t offset, uint32_t &value) const {
        if (!has(offset, 2)) return false;
        value = data_[offset] | uint32_t(data_[offset + 1]) << 8;
        return true;
    }
    bool le32(size_t offset, uint32_t &value) const {
        if (!has(offset, 4)) return false;
        value = data_[offset] | uint32_t(data_[offset + 1]) << 8 |
                uint32_t(data_[offset + 2]) << 16 | uint32_t(data_[offset + 3]) << 24;
        return true;
    }
    // High byte first: the bytes 0x12 0x34 read as 0x1234.
    bool be16(size_t offset, uint32_t &value) const {
        if (!has(offset, 2)) return false;
        value = uint32_t(data_[offset]) << 8 | data_[offset + 1];
        return true;
    }
    bool be32(size_t offset, uint32_t &value) const {
        if (!has(offset, 4)) return false;
        value = uint32_t(data_[offset]) << 24 | uint32_t(data_[offset + 1]) << 16 |
                uint32_t(data_[offset + 2]) << 8 | data_[offset + 3];
        return true;
    }

private:
    const uint8_t *data_;
    size_t size_;
};

}  // namespace qel::media::input
