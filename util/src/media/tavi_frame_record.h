// One frame record taken apart: an audio packet per track, then the alpha
// plane (when the file has one) and the Y plane behind their size fields,
// then the Cr and Cb planes, whose sizes only their decoding tells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/tavi_file_layout.h"

namespace qel::media {

struct AudioPacketView {
    const uint8_t *blocks = nullptr;  // the coded blocks behind the decoded-size field
    uint32_t blockBytes = 0;
    uint32_t decodedBytes = 0;
    uint32_t recordBytes = 4;  // the packet in the record, size fields included
};

struct ByteRange {
    const uint8_t *data = nullptr;
    uint32_t size = 0;
};

struct FrameRecordView {
    std::vector<AudioPacketView> audio;  // one per track
    ByteRange alpha;                     // empty when the file has no alpha plane
    ByteRange y;
    ByteRange chroma;  // Cr then Cb; empty in a grayscale file
};

// Splits the record (size bytes) of a file with the given layout. Checks
// that every size field lies in the record, that packets and planes are
// whole 32-bit words, that no packet decodes to more than its track's
// largest packet, and that a grayscale record ends with the Y plane.
// Returns an empty string, or what is wrong (without the frame number).
std::string splitFrameRecord(const uint8_t *record, uint32_t size, const TaviFileLayout &layout,
                             FrameRecordView &view);

}  // namespace qel::media
