// Writing the header, the track tables and the frame index: once when a file
// is opened, and again (counts, tables, index) whenever it is flushed.
#pragma once

#include <cstdint>

#include "audio/audio_track.h"
#include "container/tavi_layout.h"
#include "qelfile.h"

namespace tavi::container {

// The 44 header bytes at the file's current position.
void writeHeader(QELFileHandle *file, const Header &header);

// Tables A, B and C at the current position: each track's maxDecoded, then
// each track's rateFlags, then each track's trackId.
void writeTrackTables(QELFileHandle *file, const TaviAudioTrack *tracks, uint32_t trackCount);

// Index entries at the current position.
void writeIndex(QELFileHandle *file, const uint32_t *entries, uint64_t count);

// Brings the header of a file being written up to date and returns to where
// the file was: at offset 4 the file size - 8, the frames present and the
// largest frame; at offset 44 the track tables and the index.
void rewriteHeader(QELFileHandle *file, uint32_t framesPresent, uint32_t largestFrame,
                   const TaviAudioTrack *tracks, uint32_t trackCount, const uint32_t *entries,
                   uint64_t entryCount);

}  // namespace tavi::container
