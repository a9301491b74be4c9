// Appending a frame's record to the file: the audio packet of every track,
// then the coded planes, and the frame's entries in the index, each in its
// own writer-lock section so that a header rewrite on another thread never
// sees half a frame.
#pragma once

#include <cstdint>

#include "tavimake.h"

namespace tavi::driver {

// Notes where frame framesWritten starts and sets its index entry (key in
// bit 0). Returns the start.
uint32_t markFrameStart(TaviMakeSession &session, bool key);

struct WrittenRecord {
    bool written = false;  // false after a short write: the frame does not count
    uint32_t bytes = 0;    // the record, audio and planes
    uint32_t counted = 0;  // what the budget is charged: the record, or for the
                           // file's first frame its picture part only
};

// Writes the record of frame framesWritten from frameStart on: the frame's
// error total, each track's audio packet, then (with alpha) A + 4 and the
// alpha data, Y + 4 and the Y data, (unless grayscale) the Cr and Cb data,
// where A and Y are the sizes rounded up to whole 32-bit words. Updates
// largestFrame and fileSize. Unless the file handle reports a short write,
// completes the index with the frame's end and counts the frame in
// framesWritten.
WrittenRecord writeFrameRecord(TaviMakeSession &session, uint32_t frameStart,
                               const uint32_t (&sizes)[4], const uint32_t (&errors)[4]);

}  // namespace tavi::driver
