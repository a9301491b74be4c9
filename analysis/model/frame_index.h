// The frame index of one video file: the size of every frame and which frames
// are key frames, read from a Tavi file (versions f to i) or a Zarvel file
// (versions 2 and 4). Nothing else of the file is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel::analysis {

struct TFrameIndex {
    int32_t FrameCount = 0;
    int32_t FrameTime = 0;        // duration of a frame in 1/100000 second
    int32_t FramesPerSecond = 0;  // whole frames per second: the averaging window
    bool HasKeyFlags = false;     // bit 0 of an entry marks a key frame
    // Entry i describes frame i (from 0): bits 2 to 31 its size in bytes, bit 0
    // the key-frame flag. After a load the table holds FrameCount +
    // FramesPerSecond + 2 entries; those past the last frame are 0.
    std::vector<uint32_t> Entries;

    // Size in bytes of frame i (from 0); 0 outside the table.
    uint32_t SizeOf(int64_t i) const;
};

enum class ReadError {
    None,
    CannotOpen,     // missing, unreadable, or not a regular file
    UnknownFormat,  // the first four bytes are none of the six accepted
    BadHeader,      // negative counts, or more frames than the file can hold
    BadFrameRate,   // a frame rate that gives no whole frame per second or no frame time
};

std::string_view Describe(ReadError error);

// Reads the frame index of the file at path into index. On failure index is
// left as it was. Entries the file does not supply (a file shorter than its
// header claims) count as zero.
ReadError ReadFrameIndex(const std::string &path, TFrameIndex &index);

// "Yes", "No" or "Unknown" for frame number n (from 1).
std::string_view KeyFrameText(const TFrameIndex &index, int64_t n);

// Bytes per second of a frame of size bytes: size * 100000 / frameTime.
double BytesPerSecondValue(uint32_t size, int32_t frameTime);
// The same, truncated, as the frame details and the clipboard text show it.
int64_t BytesPerSecond(uint32_t size, int32_t frameTime);

}  // namespace qel::analysis
