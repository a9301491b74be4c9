// One packet of the compressed sound writer.
#include <algorithm>
#include <cstring>

#include "codec/audio/audio_encoder.h"
#include "qelutil_sound.h"
#include "qelutil_utilities.h"
#include "sound/delta_coder.h"
#include "sound/track_fill.h"

using namespace qel::sound;

namespace {

// Pads the packet that began at start to a position that is a multiple of 4
// and fills in its size (and, for transform packets, its decoded bytes).
void finishPacket(CSFileHandle &w, uint32_t start, bool withDecoded) {
    static const uint8_t zeros[4] = {};
    uint32_t end = QELFileGetPos(w.output);
    // Pads the packet out to a multiple of 4 bytes: end 13 gives (4 - 1) % 4 = 3 zero bytes, and
    // end 16 gives none.
    const uint32_t padding = (4 - end % 4) % 4;
    QELFilePut(w.output, zeros, padding);
    end += padding;
    w.lastPacketSize = end - start;
    w.totalPacketBytes += w.lastPacketSize;
    // Goes back to the zero placeholders at start to write the real size (and the decoded count),
    // then returns to end so the next packet follows this one.
    QELFileSetPos(w.output, start);
    QELFilePut32(w.output, w.lastPacketSize);
    if (withDecoded) QELFilePut32(w.output, w.lastDecoded);
    QELFileSetPos(w.output, end);
}

void putTransformPacket(CSFileHandle &w, uint32_t n) {
    TaviAudioEncoder &coder = *w.transformCoder;
    const uint32_t start = QELFileGetPos(w.output);
    // These two zero fields are placeholders for the size and the decoded byte count, which
    // finishPacket fills in.
    QELFilePut32(w.output, 0);
    QELFilePut32(w.output, 0);
    uint32_t wanted = n;
    do {
        int16_t *area = nullptr;
        uint32_t bytes = 0;
        tavi::audioInputRequest(coder, area, bytes);
        // The area is zeroed first, so any bytes that fillTrack leaves unfilled are zero.
        std::memset(area, 0, bytes);
        const uint32_t got = fillTrack(w, reinterpret_cast<uint8_t *>(area), bytes);
        const uint8_t *data = nullptr;
        uint32_t dataBytes = 0, decoded = 0;
        tavi::encodeAudioBlock(coder, w.quality, got, data, dataBytes, decoded);
        QELFilePut(w.output, data, dataBytes);
        w.lastDecoded += decoded;
        w.totalDecoded += decoded;
        // A block can decode more than is still wanted. With n = 1000 and blocks of 600, the
        // second block (600 > 400) ends the loop, so the packet may hold more decoded bytes than
        // n.
        if (decoded > wanted) break;
        wanted -= decoded;
        if (got == 0 && decoded == 0) break;  // the track has nothing more to give
    } while (wanted > 0);
    finishPacket(w, start, true);
}

void putSamplePacket(CSFileHandle &w, uint32_t n) {
    auto *buffer = static_cast<uint8_t *>(qelmalloc(n));
    // If the allocation fails, nothing is written, and lastDecoded and lastPacketSize keep the
    // zeros that CSFilePut set.
    if (!buffer) return;
    std::memset(buffer, static_cast<int>(w.silence & 0xFF), n);
    const uint32_t got = fillTrack(w, buffer, n);
    // When the track gives nothing, no packet is written at all and lastPacketSize stays 0.
    if (got > 0) {
        w.lastDecoded = got;
        w.totalDecoded += got;
        const uint32_t start = QELFileGetPos(w.output);
        QELFilePut32(w.output, 0);
        if (w.raw) {
            QELFilePut(w.output, buffer, got);
        } else {
            QELFilePut32(w.output, got);
            const SampleFormat format{w.source->bits, w.source->channels};
            // Only whole frames are coded: got / frameBytes, which is at least one here.
            writeDeltaStream(w.output, w.trees, buffer, got / format.frameBytes(), format,
                             {w.mask, w.threshold});
        }
        finishPacket(w, start, false);
    }
    qelfree(buffer);
}

}  // namespace

extern "C" {

QEL_EXPORT void QEL_CALL CSFilePut(CSFileHandle *w, uint32_t bytes) {
    if (!w || !w->source || !w->output) return;
    // These are cleared first, so a call that writes nothing reports zeros.
    w->lastDecoded = w->lastPacketSize = 0;
    const uint32_t frameBytes = w->source->frameBytes;
    // Rounds down to whole frames: 1003 bytes with 4-byte frames gives 1000.
    uint32_t n = bytes / frameBytes * frameBytes;
    // With repeat set, remaining does not limit the packet.
    if (!w->repeat) n = std::min(n, w->remaining);
    if (n == 0) return;
    if (w->transformCoder)
        putTransformPacket(*w, n);
    else
        putSamplePacket(*w, n);
}

}  // extern "C"
