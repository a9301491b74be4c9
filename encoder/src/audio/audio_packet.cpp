// The audio packet of one track in one frame record: a size field, the
// decoded size, then whole coded blocks.
#include <algorithm>
#include <cstring>

#include "audio/audio_track.h"
#include "codec/audio/audio_encoder.h"
#include "qelfile.h"

namespace tavi {

namespace {

// 16-bit bytes of the track that must be decoded once frame `frame` has been
// written: everything up to 0.75 seconds past the frame's start.
uint64_t packetTarget(const TaviAudioTrack &track, uint32_t frame, uint32_t frameRateNum,
                      uint32_t frameRateDen) {
    if (frameRateNum == 0) return 0;
    return uint64_t{track.bytesPerSecond} * (uint64_t{frame} * frameRateDen) / frameRateNum +
           track.leadBytes;
}

// Fetches one block's worth of samples from the source into buffer, padded
// with silence as far as the track's remaining length allows. Returns the
// bytes it holds; `full` tells whether that is all that was wanted.
uint32_t fetchSamples(TaviAudioTrack &track, void *context, int16_t *buffer, uint32_t wanted,
                      bool &full) {
    uint32_t got = track.readAudio ? track.readAudio(context, track.userData, buffer, wanted) : 0;
    got = std::min(got, wanted);  // a source may not claim more than the room
    if (got < wanted && track.remaining > got) {
        const uint32_t silence = std::min(wanted - got, track.remaining - got);
        std::memset(reinterpret_cast<uint8_t *>(buffer) + got, 0, silence);
        got += silence;
    }
    full = got == wanted;
    return got;
}

}  // namespace

uint32_t writeAudioPacket(QELFileHandle *writer, TaviAudioTrack &track, uint32_t frame,
                          uint32_t frameRateNum, uint32_t frameRateDen, void *context) {
    const uint64_t target = packetTarget(track, frame, frameRateNum, frameRateDen);
    const uint32_t start = QELFileGetPos(writer);
    const uint32_t consumedBefore = track.consumed;

    QELFilePut32(writer, 0);
    if (target <= track.consumed || track.remaining == 0 || !track.encoder) return 0;
    QELFilePut32(writer, 0);  // decoded size, filled in below

    TaviAudioEncoder &encoder = *track.encoder;
    bool full = true;
    do {
        int16_t *buffer = nullptr;
        uint32_t wanted = 0;
        audioInputRequest(encoder, buffer, wanted);
        const uint32_t got = fetchSamples(track, context, buffer, wanted, full);
        track.rawTotal += track.bits == 8 ? got / 2 : got;

        const uint8_t *data = nullptr;
        uint32_t dataBytes = 0;
        uint32_t decodedBytes = 0;
        encodeAudioBlock(encoder, track.level, got, data, dataBytes, decodedBytes);
        track.codedTotal += dataBytes;
        QELFilePut(writer, data, dataBytes);

        decodedBytes = std::min(decodedBytes, track.remaining);
        track.consumed += decodedBytes;
        track.remaining -= decodedBytes;
    } while (target > track.consumed && track.remaining != 0 && full);
    if (!full) track.remaining = 0;  // the source ran dry: the track ends here

    const uint32_t end = QELFileGetPos(writer);
    const uint32_t decoded = track.consumed - consumedBefore;
    QELFileSetPos(writer, start);
    QELFilePut32(writer, end - start - 4);
    QELFilePut32(writer, decoded);
    track.maxDecoded = std::max(track.maxDecoded, decoded);
    QELFileSetPos(writer, end);
    return end - start;
}

}  // namespace tavi
