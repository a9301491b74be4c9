/*
 * Computes a frame's byte target in four steps. audioEstimate predicts the audio of the rest of
 * the queue, and shareOfPass divides what remains by complexity. estimateFloor gives the cost
 * model's minimum, and frameTarget combines these with the host's rate and peak. Sums and
 * quotients are pinned at their type's limit rather than wrapping.
 */
#include "driver/frame_target.h"

#include <algorithm>

#include "audio/audio_track.h"
#include "driver/carried_planes.h"

namespace tavi::driver {
namespace {

uint64_t saturatingAdd(uint64_t a, uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

uint32_t atMost32(uint64_t value) {
    return static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX));
}

}  // namespace

uint64_t audioEstimate(const TaviMakeSession &session, uint32_t slot) {
    // The slot and every slot after it: with queuedCount 5 and slot 2, frames is 3.
    const uint64_t frames = session.queuedCount - slot;
    uint64_t total = 0;
    for (uint32_t t = 0; t < session.audioTrackCount; t++) {
        const TaviAudioTrack &track = session.audioTracks[t];
        uint64_t bytes = track.remaining;
        if (session.frameRateNum != 0) {
            // At 176400 bytes/s, 3 frames and 1/25 s per frame, the span is 21168 bytes. When
            // frameRateNum is 0, only remaining applies.
            const uint64_t span = uint64_t{track.bytesPerSecond} * frames * session.frameRateDen /
                                  session.frameRateNum;
            bytes = std::min(bytes, span);
        }
        // Both factors are below 2^32, so the product fits.
        total = saturatingAdd(total, bytes * track.codedTotal / std::max(track.rawTotal, 1u));
    }
    return total;
}

uint32_t shareOfPass(const PassBudget &budget, uint64_t audio, uint32_t complexity,
                     uint32_t queuedCount) {
    const int64_t available =
        budget.available - static_cast<int64_t>(std::min<uint64_t>(audio, INT64_MAX));
    // The audio takes everything, so the frame's share is 0.
    if (available < 0) return 0;
    if (budget.totalComplexity != 0) {
        // Widened to 128 bits because available (up to 2^63) times a 32-bit complexity can
        // overflow 64 bits.
        const unsigned __int128 product = static_cast<unsigned __int128>(available) * complexity;
        return atMost32(static_cast<uint64_t>(product / budget.totalComplexity));
    }
    // A queuedCount of 0 divides as 1.
    return atMost32(static_cast<uint64_t>(available) / std::max(queuedCount, 1u));
}

uint32_t estimateFloor(const TaviMakeSession &session) {
    const CarriedPlanes carried = carriedPlanes(session);
    // The count is size / 256 + size / 64: a 65536-byte plane gives 256 + 1024 = 1280.
    const uint64_t nY = (carried.bytes[0] >> 8) + (carried.bytes[0] >> 6);
    const uint64_t nC = (carried.bytes[1] >> 8) + (carried.bytes[1] >> 6);
    uint64_t sum = 0;
    for (int p = 0; p < kPlaneCount; p++) {
        if (!carried.present[p]) continue;
        const bool chroma = p == 1 || p == 2;
        sum += uint64_t{session.planeStats[p].estimate[0]} * (chroma ? nC : nY);
    }
    // (2 x sum) >> 11 is sum / 1024, truncated.
    return atMost32((2 * sum) >> 11);
}

uint32_t frameTarget(uint32_t share, uint32_t rate, uint32_t peak, uint32_t floor) {
    // peak is applied last, so it wins over the floor. With share 500, rate 10000 (a tenth is
    // 1000), floor 300 and peak 800, the result is 800.
    return std::min(std::max({share, rate / 10, floor}), peak);
}

}  // namespace tavi::driver
