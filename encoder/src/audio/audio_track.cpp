// Track set-up: the counters, the header's format entry, the audio length the
// file's frames span, and the block coder.
#include "audio/audio_track.h"

#include <algorithm>

#include "codec/audio/audio_encoder.h"

namespace tavi {

namespace {

// 16-bit bytes that totalFrames frames at num/den frames per second span,
// rounded to whole stereo samples; 0 for a frame rate of 0, and at most the
// largest multiple of 4 a 32-bit count holds.
uint32_t trackLength(uint32_t bytesPerSecond, uint32_t totalFrames, uint32_t frameRateNum,
                     uint32_t frameRateDen) {
    if (frameRateNum == 0) return 0;
    const uint64_t span =
        uint64_t{bytesPerSecond} * (uint64_t{totalFrames} * frameRateDen) / frameRateNum;
    return static_cast<uint32_t>(std::min<uint64_t>(span + 3, 0xFFFFFFFFu) & ~uint64_t{3});
}

}  // namespace

bool setupAudioTrack(TaviAudioTrack &track, const TaviAudioParams &params, uint32_t totalFrames,
                     uint32_t frameRateNum, uint32_t frameRateDen) {
    track = TaviAudioTrack{};
    track.trackId = params.trackId;
    track.sampleRate = params.sampleRate;
    track.bits = params.bits;
    track.channels = params.channels;
    track.rawTotal = 45;
    track.codedTotal = 10;
    track.rateFlags = params.sampleRate + 0x80000000u + (params.bits == 16 ? 0x40000000u : 0u) +
                      (params.channels == 2 ? 0x20000000u : 0u);
    track.maxDecoded = 0;
    track.bytesPerSecond = params.sampleRate * params.channels * 2;
    track.leadBytes = track.bytesPerSecond * 3 / 4;
    track.remaining = trackLength(track.bytesPerSecond, totalFrames, frameRateNum, frameRateDen);
    track.consumed = 0;
    track.level = params.level;
    track.silence = 0;
    track.userData = params.userData;
    track.readAudio = params.readAudio;
    track.encoder = createAudioEncoder(params.sampleRate, params.channels);
    return track.encoder != nullptr;
}

void releaseAudioTrack(TaviAudioTrack &track) {
    releaseAudioEncoder(track.encoder);
    track.encoder = nullptr;
}

}  // namespace tavi
