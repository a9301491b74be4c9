// The audio tracks of a mixed file: the input's tracks in their places, each
// copied or replaced by a new one, then the new tracks that replace nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_track.h"
#include "container/layout_reader.h"
#include "tavimake.h"

namespace tavi::mix {

constexpr int32_t kCopiedTrack = -1;

// Why these parameter records cannot be encoded (rate 1 to 65535 Hz, the
// file's track table holds no more; 1 or 2 channels; a source); empty when
// they can.
std::string recordProblem(const TaviAudioParams *records, uint32_t recordCount);

// For each output track, the parameter record it is encoded from, or
// kCopiedTrack. Input track i stays at place i: it is replaced by the first
// record not yet used that carries its identifier, else copied. The records
// left over follow in order.
std::vector<int32_t> planOutputTracks(const std::vector<uint32_t> &inputIds,
                                      const TaviAudioParams *records, uint32_t recordCount);

// Fills the output tracks of the plan. A copied track keeps the input's
// identifier, format and largest packet (its sampleRate is 0); an encoded
// track is set up for the input's frames at frameRateNum/frameRateDen, its
// sound starting after the silence that start asks for (see startSilence).
// False (nothing left allocated) when a block coder cannot be allocated.
bool setUpOutputTracks(TaviAudioTrack *tracks, const std::vector<int32_t> &plan,
                       const container::Layout &input, const TaviAudioParams *records,
                       int32_t start, uint32_t frameRateNum, uint32_t frameRateDen);

// Releases the block coders of the encoded tracks.
void releaseOutputTracks(TaviAudioTrack *tracks, uint32_t count);

inline bool isEncoded(const TaviAudioTrack &track) {
    return track.sampleRate != 0;
}

}  // namespace tavi::mix
