// Reading and checking the header, track tables and frame index of a Tavi
// file (versions f to i share them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "container/tavi_layout.h"
#include "qelfile.h"

namespace tavi::container {

struct Layout {
    Header header;
    std::vector<uint32_t> maxDecoded;  // table A
    std::vector<uint32_t> format;      // table B: rate in bits 0-15, 29 stereo, 30 16-bit, 31 set
    std::vector<uint32_t> trackId;     // table C
    std::vector<uint32_t> index;       // D + 1 entries
    uint32_t fileSize = 0;             // bytes in the file when it was read

    char version() const { return static_cast<char>(header.magic >> 24); }
    // Bytes of frame f's record (f below framesPresent).
    uint32_t recordBytes(uint32_t f) const {
        return entryOffset(index[f + 1]) - entryOffset(index[f]);
    }
};

enum class LayoutError {
    None,
    CannotOpen,       // the file cannot be opened
    TooShort,         // fewer than 44 bytes
    NotTavi,          // the magic is not "TAVf" to "TAVi"
    TablesPastEnd,    // the track tables or the index reach past the end of the file
    TooManyFrames,    // more frames present than declared
    IndexOutOfOrder,  // a present frame's record ends before it starts
    IndexPastEnd,     // a present frame's record lies outside the file's frame data
};

// A short English description of an error, for messages and test output.
const char *describe(LayoutError error);

// Reads from offset 0 of an open file and checks that every present frame's
// record lies in order between the end of the index and the end of the file.
// Leaves the file's position behind the index.
LayoutError readLayout(QELFileHandle *file, Layout &layout);
LayoutError readLayoutFile(const char *name, Layout &layout);

}  // namespace tavi::container
