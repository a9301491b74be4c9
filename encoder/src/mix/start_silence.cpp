/*
 * Works out how many bytes of silence go before a mixed track's sound, and wraps a track's reader
 * so that those zero bytes come first. startSilence turns a start frame, or a negative count of
 * milliseconds, into bytes through scaledBytes. prependSilence then installs readAfterSilence,
 * which counts the track's silence field down across its calls before it reads the real source.
 */
#include "mix/start_silence.h"

#include <algorithm>
#include <cstring>

namespace tavi::mix {

namespace {

constexpr uint64_t kLargestSilence = 0xFFFFFFFCu;

// a x b / c rounded down to a multiple of 4, at most kLargestSilence.
uint32_t scaledBytes(uint64_t a, uint64_t b, uint64_t c) {
    uint64_t product = 0;
    // A zero divisor gives no silence, and a product too large for 64 bits gives the largest
    // count.
    if (c == 0 || __builtin_mul_overflow(a, b, &product)) return c == 0 ? 0 : kLargestSilence;
    return static_cast<uint32_t>(std::min(product / c, kLargestSilence) & ~uint64_t{3});
}

uint32_t QEL_CALL readAfterSilence(void *context, void *userData, void *buffer,
                                   uint32_t bytesWanted) {
    TaviAudioTrack &track = *static_cast<TaviAudioTrack *>(userData);
    const uint32_t silent = std::min(track.silence, bytesWanted);
    std::memset(buffer, 0, silent);
    track.silence -= silent;
    uint32_t got = 0;
    if (bytesWanted > silent && track.innerReadAudio) {
        got = track.innerReadAudio(context, track.innerUserData,
                                   static_cast<uint8_t *>(buffer) + silent, bytesWanted - silent);
        // The inner reader's answer is clamped, so a source that claims more than it was asked for
        // cannot push the total past bytesWanted.
        got = std::min(got, bytesWanted - silent);
    }
    return silent + got;
}

}  // namespace

uint32_t startSilence(uint32_t bytesPerSecond, int32_t start, uint32_t frameRateNum,
                      uint32_t frameRateDen) {
    if (start > 0) {
        // Example: start 3 at 30/1 frames per second and 176400 bytes per second takes 2 frames
        // before, and 352800 x 1 / 30 = 11760 bytes.
        const uint64_t framesBefore = static_cast<uint64_t>(start) - 1;
        return scaledBytes(uint64_t{bytesPerSecond} * framesBefore, frameRateDen, frameRateNum);
    }
    if (start < 0) return scaledBytes(bytesPerSecond, -static_cast<int64_t>(start), 1000);
    return 0;
}

void prependSilence(TaviAudioTrack &track, uint32_t silence) {
    track.innerReadAudio = track.readAudio;
    track.innerUserData = track.userData;
    track.readAudio = readAfterSilence;
    track.userData = &track;
    track.silence = silence;
}

}  // namespace tavi::mix
