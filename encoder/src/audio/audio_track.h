// An audio track of an encoding session (or of a mix): where its samples come
// from, how far it has been encoded, and its block encoder.
#pragma once

#include <cstdint>

#include "tavimake.h"

struct TaviAudioEncoder;

struct TaviAudioTrack {
    uint32_t trackId;
    uint32_t sampleRate;
    uint32_t bits;
    uint32_t channels;
    uint32_t rawTotal;        // source bytes obtained so far (8-bit sources count half)
    uint32_t codedTotal;      // compressed bytes written so far
    uint32_t rateFlags;       // track-format table entry of the header
    uint32_t maxDecoded;      // largest decoded size of one packet
    uint32_t leadBytes;       // 0.75 seconds of 16-bit audio
    uint32_t bytesPerSecond;  // 16-bit bytes per second, all channels
    uint32_t remaining;       // 16-bit bytes still to encode
    uint32_t consumed;        // 16-bit bytes encoded so far
    uint32_t level;
    TaviAudioEncoder *encoder;
    uint32_t silence;  // bytes of silence to deliver before the source's audio
    void *userData;
    void *innerUserData;
    TaviReadAudio readAudio;
    TaviReadAudio innerReadAudio;
};

namespace tavi {

// Fills a track from the host's parameters for a file of totalFrames frames
// at frameRateNum/frameRateDen frames per second, creating its block encoder.
// Returns false when the encoder cannot be allocated.
bool setupAudioTrack(TaviAudioTrack &track, const TaviAudioParams &params, uint32_t totalFrames,
                     uint32_t frameRateNum, uint32_t frameRateDen);

// Releases the track's block encoder (if any).
void releaseAudioTrack(TaviAudioTrack &track);

// Appends the track's audio packet for frame number `frame` to the file at
// writer's position: the audio that brings the track's decoded total to 0.75
// seconds past the frame's start (all of it when less is left). Returns the
// packet's length in bytes including its size and decoded-size fields, or 0
// when only the zero size field was written (target met, or the track used
// up). A source that delivers less than asked for is padded with silence up
// to the track's length; the first block that cannot be filled ends it.
// context is handed to the track's readAudio.
uint32_t writeAudioPacket(QELFileHandle *writer, TaviAudioTrack &track, uint32_t frame,
                          uint32_t frameRateNum, uint32_t frameRateDen, void *context);

}  // namespace tavi
