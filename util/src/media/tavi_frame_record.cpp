/*
 * Walks one frame record with a single position, taking for each track a packet-size word (0 for
 * no packet, otherwise the decoded-size field plus the coded blocks), then the alpha and Y planes
 * behind their size fields, and leaving whatever follows as the chroma planes. Every read is
 * checked against size - position first, so nothing is read past the record's end. The view is
 * reset at the start, so on failure it holds only what was taken before the fault. Each error
 * names the byte offset where the failing field starts.
 */
#include "media/tavi_frame_record.h"

namespace qel::media {
namespace {

// Little-endian 32-bit read; p[3] is widened first so the shift by 24 is done unsigned and cannot
// overflow an int.
uint32_t word(const uint8_t *p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

std::string at(uint32_t offset) {
    return " (at byte " + std::to_string(offset) + " of the record)";
}

// A plane behind its 4-byte field holding the plane's size + 4.
std::string takeSizedPlane(const char *name, const uint8_t *record, uint32_t size,
                           uint32_t &position, ByteRange &plane) {
    // position never exceeds size here, so the unsigned difference cannot wrap; fewer than 4 bytes
    // left means the size field itself is missing.
    if (size - position < 4)
        return std::string(name) + " plane size field is missing" + at(position);
    const uint32_t value = word(record + position);
    // The value counts its own 4 bytes, so 4 gives an empty plane; e.g. 36 at position 8 gives a
    // 32-byte plane from byte 12 and moves position to 44.
    if (value < 4 || value % 4 != 0 || value > size - position)
        return std::string(name) + " plane size field " + std::to_string(value) +
               (value < 4 || value % 4 != 0 ? " is not 4 plus whole 32-bit words"
                                            : " reaches past the end of the record") +
               at(position);
    plane = {record + position + 4, value - 4};
    position += value;
    return {};
}

}  // namespace

std::string splitFrameRecord(const uint8_t *record, uint32_t size, const TaviFileLayout &layout,
                             FrameRecordView &view) {
    // Cleared so nothing of an earlier record survives; a default packet entry (recordBytes 4) is
    // what a track without a packet keeps.
    view = FrameRecordView{};
    view.audio.resize(layout.tracks.size());
    uint32_t position = 0;
    for (size_t t = 0; t < layout.tracks.size(); ++t) {
        const std::string track = "audio track " + std::to_string(t) + ": ";
        if (size - position < 4) return track + "packet size field is missing" + at(position);
        const uint32_t packet = word(record + position);
        AudioPacketView &packetView = view.audio[t];
        // A zero size means the track has no packet in this frame: only the size field is skipped.
        if (packet == 0) {
            position += 4;
            continue;
        }
        if (packet < 4 || packet % 4 != 0)
            return track + "packet size " + std::to_string(packet) +
                   " is not 4 plus whole 32-bit words" + at(position);
        // Here at least 4 bytes remain, so size - position - 4 cannot wrap; together with packet
        // >= 4 this puts the decoded-size word inside the record.
        if (packet > size - position - 4)
            return track + "packet of " + std::to_string(packet) +
                   " bytes reaches past the end of the record" + at(position);
        packetView.decodedBytes = word(record + position + 4);
        if (packetView.decodedBytes > layout.tracks[t].largestPacket)
            return track + "packet decodes to " + std::to_string(packetView.decodedBytes) +
                   " bytes, more than the track table's largest packet (" +
                   std::to_string(layout.tracks[t].largestPacket) + ")" + at(position);
        packetView.blocks = record + position + 8;
        packetView.blockBytes = packet - 4;
        // Size field, decoded-size field and packet - 4 bytes of blocks: e.g. packet 20 takes 24
        // record bytes.
        packetView.recordBytes = packet + 4;
        position += packet + 4;
    }
    if (layout.alpha()) {
        if (std::string error = takeSizedPlane("alpha", record, size, position, view.alpha);
            !error.empty())
            return error;
    }
    if (std::string error = takeSizedPlane("Y", record, size, position, view.y); !error.empty())
        return error;
    if (layout.grayscale()) {
        if (position != size)
            return std::to_string(size - position) +
                   " bytes follow the Y plane in a grayscale record" + at(position);
    } else {
        // Cr and Cb sizes only come out of decoding them, so both stay as one range that must not
        // be empty.
        if (position == size) return "the Cr and Cb planes are missing" + at(position);
        view.chroma = {record + position, size - position};
    }
    return {};
}

}  // namespace qel::media
