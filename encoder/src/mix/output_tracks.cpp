/*
 * Checks the host's audio parameter records, then matches them to the input's tracks by
 * identifier, and fills the output track array from that plan. Copied tracks take the input's
 * identifier, format and largest decoded size. Encoded tracks get a block coder for the input's
 * frames, preceded by start silence. releaseOutputTracks frees what the setup allocated, including
 * after a failed setup.
 */
#include "mix/output_tracks.h"

#include "mix/start_silence.h"

namespace tavi::mix {

std::string recordProblem(const TaviAudioParams *records, uint32_t recordCount) {
    // A null pointer is reported even when recordCount is 0.
    if (!records) return "The audio track parameters are missing.";
    for (uint32_t i = 0; i < recordCount; i++) {
        const TaviAudioParams &r = records[i];
        const std::string track = "Audio track " + std::to_string(i + 1);
        if (r.sampleRate == 0 || r.sampleRate > 65535)
            return track + ": the sample rate of " + std::to_string(r.sampleRate) +
                   " Hz is out of range; Tavi files hold 1 to 65535 Hz.";
        if (r.channels != 1 && r.channels != 2)
            return track + ": " + std::to_string(r.channels) + " channels; Tavi files hold 1 or 2.";
        if (!r.readAudio) return track + " has no audio source.";
    }
    return {};
}

std::vector<int32_t> planOutputTracks(const std::vector<uint32_t> &inputIds,
                                      const TaviAudioParams *records, uint32_t recordCount) {
    std::vector<bool> used(recordCount, false);
    std::vector<int32_t> plan(inputIds.size(), kCopiedTrack);
    // For input ids 5 and 7 and records with ids 7 and 9, the plan is [-1, 0, 1]: track 5 is
    // copied, track 7 comes from record 0, and record 1 is added as a third track. A repeated
    // input id takes the next matching unused record.
    for (size_t i = 0; i < inputIds.size(); i++) {
        for (uint32_t r = 0; r < recordCount; r++) {
            if (!used[r] && records[r].trackId == inputIds[i]) {
                used[r] = true;
                plan[i] = static_cast<int32_t>(r);
                break;
            }
        }
    }
    for (uint32_t r = 0; r < recordCount; r++)
        if (!used[r]) plan.push_back(static_cast<int32_t>(r));
    return plan;
}

bool setUpOutputTracks(TaviAudioTrack *tracks, const std::vector<int32_t> &plan,
                       const container::Layout &input, const TaviAudioParams *records,
                       int32_t start, uint32_t frameRateNum, uint32_t frameRateDen) {
    const uint32_t count = static_cast<uint32_t>(plan.size());
    for (uint32_t t = 0; t < count; t++) {
        TaviAudioTrack &track = tracks[t];
        // Resetting the track leaves sampleRate at 0, which isEncoded reads as a copied track
        // until setupAudioTrack fills it.
        track = TaviAudioTrack{};
        if (plan[t] == kCopiedTrack) {
            // kCopiedTrack only appears in the first inputIds.size() places, so t indexes the
            // input's track tables.
            track.trackId = input.trackId[t];
            track.rateFlags = input.format[t];
            track.maxDecoded = input.maxDecoded[t];
            continue;
        }
        if (!setupAudioTrack(track, records[plan[t]], input.header.framesPresent, frameRateNum,
                             frameRateDen)) {
            // t + 1 covers the track that just failed as well as every earlier one.
            releaseOutputTracks(tracks, t + 1);
            return false;
        }
        // The silence length comes from the track's byte rate, the requested start and the frame
        // rate, and it is added only after the coder is set up.
        prependSilence(track,
                       startSilence(track.bytesPerSecond, start, frameRateNum, frameRateDen));
    }
    return true;
}

void releaseOutputTracks(TaviAudioTrack *tracks, uint32_t count) {
    for (uint32_t t = 0; t < count; t++) releaseAudioTrack(tracks[t]);
}

}  // namespace tavi::mix
