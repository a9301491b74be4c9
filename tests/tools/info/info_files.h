// Files for QELInfo's tests: Tavi clips through the encoder, Zarvel files
// written byte by byte, copies with a damage.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "clip_writer.h"
#include "support/scratch_dir.h"

namespace qel::info::testing {

// 30 frames of 48x32 at 25 per second with a stereo track; the encoder's
// countdown of 10 makes key frames of 0, 9, 19 and 29.
inline decoder_test::ClipSpec TrackClip() {
    decoder_test::ClipSpec clip;
    clip.frames = 30;
    clip.keyInterval = 10;
    clip.rate = 1200;
    clip.rateNum = 25;
    decoder_test::TrackSpec track;
    track.channels = 2;
    clip.tracks.push_back(track);
    return clip;
}

using Bytes = std::vector<uint8_t>;

inline uint32_t Word(const Bytes &b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

inline void PutWord(Bytes &b, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(value >> (8 * i));
}

inline void WriteFile(const std::string &path, const Bytes &b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}

// A Zarvel file: magic, frame count at 12, rate field at 16, the frame size
// table (sizes with flag bits) at 104.
inline Bytes ZarvelFile(const char *magic, int32_t rateField, const std::vector<uint32_t> &table) {
    Bytes b(104 + 4 * table.size(), 0);
    for (int i = 0; i < 4; ++i) b[i] = uint8_t(magic[i]);
    PutWord(b, 12, uint32_t(table.size()));
    PutWord(b, 16, uint32_t(rateField));
    for (size_t i = 0; i < table.size(); ++i) PutWord(b, 104 + 4 * i, table[i]);
    uint32_t total = 0;
    for (uint32_t entry : table) total += entry & ~3u;
    b.resize(b.size() + total, 0x11);
    return b;
}

}  // namespace qel::info::testing
