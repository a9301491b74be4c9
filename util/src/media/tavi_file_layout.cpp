/*
 * Reads and checks the layout of a Tavi file: the fixed header, three tables of one 32-bit word
 * per track, and a frame index of framesDeclared + 1 entries. readTaviLayout reads these parts in
 * that order and calls checkHeader, checkTracks and checkIndex in turn. It stops at the first
 * problem and returns a message naming the field, or an empty string when the file fits. The
 * layout methods below work out the picture size and a track's declared audio size from the header
 * fields.
 */
#include "media/tavi_file_layout.h"

#include <algorithm>
#include <cstdio>

namespace qel::media {
namespace {

// Any video flag bit outside the top four and the grayscale and alpha bits makes checkHeader
// refuse the file.
constexpr uint32_t kKnownFlags = 0xF0000000u | kTaviGrayscale | kTaviAlpha;
constexpr uint32_t kFormatFlags = 0xE0000000u;  // always set, 16-bit source, stereo

std::string hex(uint32_t value) {
    char text[16];
    // "0x" with eight digits and the terminator takes 11 of the 16 bytes.
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string number(uint64_t value) {
    return std::to_string(value);
}

// Reads count 32-bit values; false when the file gives fewer bytes.
bool readWords(QELFileHandle *file, std::vector<uint32_t> &words, uint64_t count) {
    // The vector is sized before reading, so it has count entries even when the read comes up
    // short.
    words.assign(count, 0);
    if (count == 0) return true;
    const uint64_t bytes = count * 4;
    return QELFileGet(file, words.data(), static_cast<uint32_t>(bytes)) == bytes;
}

std::string checkHeader(const TaviFileLayout &l) {
    if (l.width == 0 || l.height == 0)
        return "header: picture size " + number(l.width) + " x " + number(l.height) +
               " has no pixels";
    if (l.width > kMaxPictureSide || l.height > kMaxPictureSide ||
        uint64_t{l.width} * l.height > kMaxPicturePixels)
        return "header: picture size " + number(l.width) + " x " + number(l.height) +
               " is larger than this decoder takes (" + number(kMaxPictureSide) + " on a side, " +
               number(kMaxPicturePixels) + " pixels)";
    if (l.frameRateNum == 0 || l.frameRateDen == 0)
        return "header: frame rate " + number(l.frameRateNum) + "/" + number(l.frameRateDen) +
               " is not valid";
    if ((l.videoFlags & ~kKnownFlags) != 0)
        return "header: video flags " + hex(l.videoFlags) + " hold unknown bits";
    if (l.scaleMode() > 5)
        return "header: scaling mode " + number(l.scaleMode()) + " is not one of 0 to 5";
    if (l.framesPresent > l.framesDeclared)
        return "header: " + number(l.framesPresent) + " frames present but only " +
               number(l.framesDeclared) + " declared";
    // The sum is taken in 64 bits, because sizeMinus8 = 0xFFFFFFFF plus 8 would wrap in 32.
    if (uint64_t{l.sizeMinus8} + 8 > l.fileSize)
        return "the file is truncated: its header gives " + number(uint64_t{l.sizeMinus8} + 8) +
               " bytes, the file has " + number(l.fileSize);
    return {};
}

std::string checkTracks(const TaviFileLayout &l) {
    for (size_t t = 0; t < l.tracks.size(); ++t) {
        const uint32_t format = l.tracks[t].format;
        // Bit 31 must be set, only bits 29 to 31 and the low 16 may be set, and the low 16 must
        // not be zero. Example: 0xA0001234 passes, 0x90001234 fails on bit 28, and 0x80000000
        // fails on its low half.
        if ((format & 0x80000000u) == 0 || (format & ~(kFormatFlags | 0xFFFFu)) != 0 ||
            (format & 0xFFFF) == 0)
            return "track table B, track " + number(t) + ": format " + hex(format) +
                   " is not a valid sample rate and flags";
    }
    return {};
}

std::string indexEntry(uint32_t f) {
    return "frame index entry " + number(f) + ": ";
}

std::string checkIndex(const TaviFileLayout &l, uint64_t firstRecord) {
    const uint32_t present = l.framesPresent;
    const uint64_t dataEnd = uint64_t{l.sizeMinus8} + 8;
    if (present > 0) {
        if (l.recordStart(0) != firstRecord)
            return indexEntry(0) + "frame 0 starts at " + number(l.recordStart(0)) +
                   ", not right behind the index at " + number(firstRecord);
        if (!l.isKey(0)) return indexEntry(0) + "frame 0 is not a key frame";
    }
    // Entries 0 to present are checked, and entry f closes frame f-1's record. Example: with 3
    // frames present, entries 0 to 3 are checked, covering the records of frames 0, 1 and 2.
    for (uint32_t f = 0; present > 0 && f <= present; ++f) {
        if (l.index[f] & 2)
            return indexEntry(f) + "offset " + number(l.index[f] & ~1u) + " is not a multiple of 4";
        if (f == 0) continue;
        const uint32_t start = l.recordStart(f - 1), end = l.recordEnd(f - 1);
        if (end <= start)
            return indexEntry(f) + "frame " + number(f - 1) + "'s record ends at " + number(end) +
                   ", not after its start at " + number(start);
        if (end > dataEnd)
            return indexEntry(f) + "frame " + number(f - 1) + "'s record ends at " + number(end) +
                   ", past the " + number(dataEnd) + " bytes the header gives";
        if (end - start > l.largestFrame)
            return indexEntry(f) + "frame " + number(f - 1) + "'s record of " +
                   number(end - start) + " bytes is larger than the header's largest frame (" +
                   number(l.largestFrame) + ")";
    }
    // Entry `present` may already hold the start of a frame being written.
    for (uint64_t f = uint64_t{present} + 1; f < l.index.size(); ++f) {
        if (l.index[f] != 0)
            return indexEntry(static_cast<uint32_t>(f)) + "holds " + number(l.index[f]) +
                   " for a frame that is not present (" + number(present) + " frames)";
    }
    return {};
}

}  // namespace

uint32_t TaviFileLayout::pictureWidth() const {
    const uint32_t mode = scaleMode();
    // Modes 3 to 5 double the width, and modes 1, 2, 4 and 5 double the height. Example: 320 x 240
    // in mode 4 gives 640 x 480.
    return mode >= 3 && mode <= 5 ? 2 * width : width;
}

uint32_t TaviFileLayout::pictureHeight() const {
    const uint32_t mode = scaleMode();
    return (mode >= 1 && mode <= 2) || (mode >= 4 && mode <= 5) ? 2 * height : height;
}

uint32_t TaviFileLayout::declaredAudioBytes(uint32_t track) const {
    if (track >= tracks.size() || frameRateNum == 0) return 0;
    const uint64_t bytesPerSecond =
        uint64_t{tracks[track].sampleRate()} * tracks[track].channels() * 2;
    // Multiplying before dividing means only one truncation. Example: 11025 Hz mono gives 22050
    // bytes a second; 1 frame at 15/1 gives 1470 bytes, and rounding up to a multiple of 4 gives
    // 1472.
    const uint64_t span = bytesPerSecond * (uint64_t{framesDeclared} * frameRateDen) / frameRateNum;
    return static_cast<uint32_t>(std::min<uint64_t>(span + 3, 0xFFFFFFFFu) & ~uint64_t{3});
}

std::string readTaviLayout(QELFileHandle *file, TaviFileLayout &layout) {
    // The layout is reset first, so a failure leaves defaults apart from the fields read before
    // it.
    layout = TaviFileLayout{};
    TaviFileLayout &l = layout;
    l.fileSize = QELFileSize(file);
    if (l.fileSize < kTaviHeaderBytes)
        return "the file is shorter than a Tavi header (" + number(l.fileSize) + " of " +
               number(kTaviHeaderBytes) + " bytes)";
    QELFileSetPos(file, 0);
    std::vector<uint32_t> header;
    if (!readWords(file, header, kTaviHeaderBytes / 4)) return "the header cannot be read";
    const uint32_t magic = header[0];
    // The low three bytes of the first word must be 'T', 'A' and 'V'; its top byte is the version.
    if ((magic & 0xFFFFFF) != ('T' | 'A' << 8 | 'V' << 16))
        return "not a Tavi file: it does not start with \"TAV\"";
    l.version = static_cast<char>(magic >> 24);
    if (l.version != 'i') {
        // Versions 'f' to 'h' are recognised but refused with their own message.
        if (l.version >= 'f' && l.version <= 'h')
            return std::string("Tavi version '") + l.version +
                   "' files are not decoded here (only version 'i')";
        return "header: unknown Tavi version byte " + number(magic >> 24);
    }
    l.sizeMinus8 = header[1];
    l.framesPresent = header[2];
    l.largestFrame = header[3];
    l.framesDeclared = header[4];
    l.width = header[5];
    l.height = header[6];
    l.frameRateNum = header[7];
    l.frameRateDen = header[8];
    l.videoFlags = header[9];
    const uint32_t trackCount = header[10];
    if (std::string error = checkHeader(l); !error.empty()) return error;

    // Each of the three tables takes 4 bytes per track. Example: with header size H, 2 tracks and
    // 100 frames declared, the index starts at H + 24 and frame 0 at H + 24 + 404.
    const uint64_t indexStart = kTaviHeaderBytes + uint64_t{12} * trackCount;
    const uint64_t firstRecord = indexStart + 4 * (uint64_t{l.framesDeclared} + 1);
    if (firstRecord > l.fileSize)
        return "header: the track tables (" + number(trackCount) + " tracks) and frame index (" +
               number(uint64_t{l.framesDeclared} + 1) + " entries) run past the end of the file";
    std::vector<uint32_t> a, b, c;
    // The tables are read one after another, each whole, and track t then takes its t-th word from
    // each.
    if (!readWords(file, a, trackCount) || !readWords(file, b, trackCount) ||
        !readWords(file, c, trackCount) ||
        !readWords(file, l.index, uint64_t{l.framesDeclared} + 1))
        return "the track tables or frame index cannot be read";
    l.tracks.resize(trackCount);
    for (uint32_t t = 0; t < trackCount; ++t) l.tracks[t] = {a[t], b[t], c[t]};
    if (std::string error = checkTracks(l); !error.empty()) return error;
    return checkIndex(l, firstRecord);
}

}  // namespace qel::media
