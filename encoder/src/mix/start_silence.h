// Silence ahead of a mixed track's own sound, so that the new audio starts
// where the host asked.
#pragma once

#include <cstdint>

#include "audio/audio_track.h"

namespace tavi::mix {

// Bytes of silence (a multiple of 4) before the new audio at bytesPerSecond:
// none for start 0 or 1; for start n > 1 the time frames 1 to n - 1 take at
// frameRateNum/frameRateDen frames per second; for n < 0, -n milliseconds.
// Times beyond 32-bit byte counts give the largest multiple of 4.
uint32_t startSilence(uint32_t bytesPerSecond, int32_t start, uint32_t frameRateNum,
                      uint32_t frameRateDen);

// Puts `silence` zero bytes ahead of the track's source: the source moves to
// innerReadAudio and innerUserData, and a reader that serves the silence
// first takes its place, with the track itself as its userData.
void prependSilence(TaviAudioTrack &track, uint32_t silence);

}  // namespace tavi::mix
