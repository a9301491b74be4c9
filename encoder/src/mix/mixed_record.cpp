/*
 * Copies one input frame record to the output, walking its audio packets in track order, each a
 * little-endian 32-bit size followed by that many bytes. An encoded track's input packet is
 * skipped and a new packet from its encoder written in its place. A copied track's bytes pass
 * through. Everything after the last input packet follows unchanged.
 */
#include "mix/mixed_record.h"

#include "mix/output_tracks.h"

namespace tavi::mix {

namespace {

uint32_t read32(const uint8_t *p) {
    return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Bytes of the packet at `place` (its size field included), or 0 when it
// does not fit in the record.
uint32_t packetBytes(const uint8_t *record, uint32_t recordBytes, uint32_t place) {
    // Comparing against the bytes left, instead of adding to place, avoids overflow, so a size
    // such as 0xFFFFFFFF is rejected. An empty packet still returns 4, which differs from failure.
    if (recordBytes - place < 4) return 0;
    const uint32_t size = read32(record + place);
    return size <= recordBytes - place - 4 ? size + 4 : 0;
}

}  // namespace

bool writeMixedRecord(QELFileHandle *output, const uint8_t *record, uint32_t recordBytes,
                      uint32_t inputTracks, TaviAudioTrack *tracks, uint32_t trackCount,
                      TaviMixStatus &status) {
    uint32_t place = 0;
    for (uint32_t t = 0; t < trackCount; t++) {
        uint32_t inputPacket = 0;
        // Output tracks past the input's tracks read no packet, so inputPacket stays 0 and place
        // does not move.
        if (t < inputTracks) {
            inputPacket = packetBytes(record, recordBytes, place);
            if (inputPacket == 0) return false;
        }
        if (isEncoded(tracks[t])) {
            writeAudioPacket(output, tracks[t], status.frame, status.frameRateNum,
                             status.frameRateDen, &status);
        } else {
            QELFilePut(output, record + place, inputPacket);
        }
        place += inputPacket;
    }
    QELFilePut(output, record + place, recordBytes - place);
    return true;
}

}  // namespace tavi::mix
