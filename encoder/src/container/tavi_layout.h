// The Tavi file layout: a 44-byte header, three per-track tables of 4-byte
// entries, the frame index, then the frame records. All values little-endian.
#pragma once

#include <cstdint>

namespace tavi::container {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint32_t kScaleModeShift = 28;
constexpr uint32_t kStoredFlagsMask = 0x120000;  // grayscale and alpha

// "TAV" followed by the version letter, as the first 4-byte value.
constexpr uint32_t magicFor(char version) {
    return 'T' | 'A' << 8 | 'V' << 16 | static_cast<uint32_t>(static_cast<uint8_t>(version)) << 24;
}
constexpr uint32_t kMagic = magicFor('i');  // what this encoder writes

// The header, field by field in file order.
struct Header {
    uint32_t magic = kMagic;
    uint32_t sizeMinus8 = 0;      // file size in bytes minus 8
    uint32_t framesPresent = 0;   // frames whose records are complete
    uint32_t largestFrame = 0;    // bytes of the largest frame record
    uint32_t framesDeclared = 0;  // D: the index has D + 1 entries
    uint32_t width = 0;           // stored picture size
    uint32_t height = 0;
    uint32_t frameRateNum = 0;
    uint32_t frameRateDen = 0;
    uint32_t videoFlags = 0;  // scaling mode in bits 28-31, grayscale 0x20000, alpha 0x100000
    uint32_t trackCount = 0;  // N
};

// Where the three tables start: A (largest decoded packet), B (format), C (id).
constexpr uint64_t tableOffset(uint32_t table, uint32_t trackCount) {
    return kHeaderBytes + uint64_t{4} * table * trackCount;
}
constexpr uint64_t indexOffset(uint32_t trackCount) {
    return tableOffset(3, trackCount);
}
constexpr uint64_t indexEntries(uint32_t framesDeclared) {
    return uint64_t{framesDeclared} + 1;
}
// The first frame record starts right behind the index.
constexpr uint64_t firstFrameOffset(uint32_t trackCount, uint32_t framesDeclared) {
    return indexOffset(trackCount) + 4 * indexEntries(framesDeclared);
}

// Header video flags from a session's scaling mode (0 to 5) and flags.
constexpr uint32_t storedVideoFlags(uint32_t scaleMode, uint32_t videoFlags) {
    return scaleMode << kScaleModeShift | (videoFlags & kStoredFlagsMask);
}

// An index entry: file offset of a record, bit 0 = key frame.
constexpr uint32_t entryOffset(uint32_t entry) {
    return entry & ~1u;
}
constexpr bool entryIsKey(uint32_t entry) {
    return (entry & 1) != 0;
}

}  // namespace tavi::container
