/*
 * Writes the 44-byte header, the three per-track tables and the frame index in file order, and
 * later patches them in place. writeHeader, writeTrackTables and writeIndex each write at the
 * file's current position, so calling them in that order lays out the start of a new file.
 * rewriteHeader seeks to offset 4 for the counts and to offset 44 for the tables and index, then
 * restores the previous position so that appending frame records can go on.
 */
#include "container/header_writer.h"

#include <bit>

namespace tavi::container {

// writeIndex hands the uint32_t array to QELFilePut as raw bytes, so the entries come out
// little-endian only on a little-endian host.
static_assert(std::endian::native == std::endian::little,
              "index entries are written straight from memory");

void writeHeader(QELFileHandle *file, const Header &header) {
    // The fields are listed in file order; the static_assert below checks that the 11 of them make
    // up 44 bytes.
    const uint32_t fields[] = {header.magic,        header.sizeMinus8,     header.framesPresent,
                               header.largestFrame, header.framesDeclared, header.width,
                               header.height,       header.frameRateNum,   header.frameRateDen,
                               header.videoFlags,   header.trackCount};
    static_assert(sizeof fields == kHeaderBytes);
    for (uint32_t value : fields) QELFilePut32(file, value);
}

void writeTrackTables(QELFileHandle *file, const TaviAudioTrack *tracks, uint32_t trackCount) {
    for (uint32_t t = 0; t < trackCount; t++) QELFilePut32(file, tracks[t].maxDecoded);
    for (uint32_t t = 0; t < trackCount; t++) QELFilePut32(file, tracks[t].rateFlags);
    for (uint32_t t = 0; t < trackCount; t++) QELFilePut32(file, tracks[t].trackId);
}

void writeIndex(QELFileHandle *file, const uint32_t *entries, uint64_t count) {
    // Chunking keeps each byte count within 32 bits: 3,000,000 entries go out as 1,048,576 +
    // 1,048,576 + 902,848, at 4 bytes each.
    constexpr uint64_t kChunk = 1 << 20;  // entries per transfer
    for (uint64_t done = 0; done < count; done += kChunk) {
        const uint64_t n = count - done < kChunk ? count - done : kChunk;
        QELFilePut(file, entries + done, static_cast<uint32_t>(n * 4));
    }
}

void rewriteHeader(QELFileHandle *file, uint32_t framesPresent, uint32_t largestFrame,
                   const TaviAudioTrack *tracks, uint32_t trackCount, const uint32_t *entries,
                   uint64_t entryCount) {
    const uint32_t size = QELFileSize(file);
    const uint32_t position = QELFileGetPos(file);
    QELFileSetPos(file, 4);
    // This is the size at the time of the call; records appended afterwards are only counted by
    // the next rewrite.
    QELFilePut32(file, size - 8);
    QELFilePut32(file, framesPresent);
    QELFilePut32(file, largestFrame);
    // Offsets 16 to 43 (declared count, picture size, frame rate, flags and track count) are left
    // as they were written at open.
    QELFileSetPos(file, kHeaderBytes);
    writeTrackTables(file, tracks, trackCount);
    writeIndex(file, entries, entryCount);
    QELFileSetPos(file, position);
}

}  // namespace tavi::container
