// The layout of a Tavi file as the decoder reads it: the 44-byte header, the
// three per-track tables and the frame index, checked against each other and
// against the file before any frame is decoded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qelfile.h"

namespace qel::media {

inline constexpr uint32_t kTaviHeaderBytes = 44;
inline constexpr uint32_t kTaviGrayscale = 0x20000;
inline constexpr uint32_t kTaviAlpha = 0x100000;
inline constexpr uint32_t kTaviScaleShift = 28;

// The largest stored picture the decoder takes on: each side at most
// kMaxPictureSide, and at most kMaxPicturePixels pixels in all (the decoded
// picture, doubled, then takes at most 1 GiB).
inline constexpr uint32_t kMaxPictureSide = 16384;
inline constexpr uint64_t kMaxPicturePixels = uint64_t{1} << 26;

struct TaviTrackEntry {
    uint32_t largestPacket = 0;  // table A: decoded bytes of the largest packet
    uint32_t format = 0;         // table B
    uint32_t id = 0;             // table C

    uint32_t sampleRate() const { return format & 0xFFFF; }
    uint32_t channels() const { return (format & 0x20000000) ? 2 : 1; }
    uint32_t sourceBits() const { return (format & 0x40000000) ? 16 : 8; }
};

struct TaviFileLayout {
    char version = 0;
    uint32_t sizeMinus8 = 0;
    uint32_t framesPresent = 0;
    uint32_t largestFrame = 0;
    uint32_t framesDeclared = 0;
    uint32_t width = 0, height = 0;  // stored picture size
    uint32_t frameRateNum = 0, frameRateDen = 0;
    uint32_t videoFlags = 0;
    std::vector<TaviTrackEntry> tracks;
    std::vector<uint32_t> index;  // framesDeclared + 1 entries
    uint32_t fileSize = 0;

    uint32_t scaleMode() const { return videoFlags >> kTaviScaleShift; }
    bool grayscale() const { return (videoFlags & kTaviGrayscale) != 0; }
    bool alpha() const { return (videoFlags & kTaviAlpha) != 0; }

    // Sizes of the coded planes: Y and alpha, then Cr and Cb.
    uint32_t yWidth() const { return (width + 7) & ~7u; }
    uint32_t yHeight() const { return (height + 7) & ~7u; }
    uint32_t cWidth() const { return ((width + 1) / 2 + 7) & ~7u; }
    uint32_t cHeight() const { return ((height + 1) / 2 + 7) & ~7u; }
    // The decoded picture: what the scaling mode halved is doubled again.
    uint32_t pictureWidth() const;
    uint32_t pictureHeight() const;

    // Frame f's record (f below framesPresent).
    uint32_t recordStart(uint32_t f) const { return index[f] & ~3u; }
    uint32_t recordEnd(uint32_t f) const { return index[f + 1] & ~3u; }
    bool isKey(uint32_t f) const { return (index[f] & 1) != 0; }

    // 16-bit bytes a track holds when every declared frame is present, as
    // the encoder computes them from the frame count and rate.
    uint32_t declaredAudioBytes(uint32_t track) const;
};

// Reads the header, the track tables and the index from an open file and
// checks them: magic and version 'i', picture size, frame rate, flags, track
// formats, counts, and an index whose present records follow the index one
// after another on 4-byte boundaries, lie inside the file and the header's
// file size, fit the header's largest frame, and start with a key frame.
// Returns an empty string, or what is wrong.
std::string readTaviLayout(QELFileHandle *file, TaviFileLayout &layout);

}  // namespace qel::media
