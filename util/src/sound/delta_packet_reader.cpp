/*
 * Decodes one delta-coded packet. It has two little-endian 32-bit fields (packet size, then
 * decoded bytes), followed by a bit stream: 3 flag bits, one Huffman tree per channel and sample
 * byte, the first frame raw, and then coded deltas, each added to the previous sample of its
 * channel. Every count is checked against the given data and the caller's limit before the samples
 * are sized, and each failure returns false with a message.
 */
#include "sound/delta_packet_reader.h"

#include <memory>

#include "codec/bit_reader.h"
#include "huffman/huff_decoder.h"

namespace qel::sound {

namespace {

uint32_t little32(const uint8_t *p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

constexpr size_t kHeaderBytes = 8;

}  // namespace

bool readDeltaPacket(const uint8_t *data, size_t size, uint32_t maxDecodedBytes,
                     DeltaPacket &packet, std::string &error) {
    packet = DeltaPacket{};
    if (!data || size < kHeaderBytes) {
        error = "the packet is shorter than its two size fields";
        return false;
    }
    packet.packetBytes = little32(data);
    const uint32_t decoded = little32(data + 4);
    if (packet.packetBytes < kHeaderBytes || packet.packetBytes > size) {
        error = "the packet size " + std::to_string(packet.packetBytes) + " does not fit the data";
        return false;
    }
    // The reader is limited to packetBytes rather than size, so decoding cannot run into the bytes
    // that follow this packet.
    tavi::codec::BitReader in(data + kHeaderBytes, packet.packetBytes - kHeaderBytes);
    const uint32_t flags = in.read(3);
    if ((flags & 1) == 0) {
        error = "the packet's flags say that it holds no data";
        return false;
    }
    packet.channels = flags & 2 ? 2 : 1;
    packet.bits = flags & 4 ? 16 : 8;
    const uint32_t frameBytes = packet.channels * packet.bits / 8;
    // A nonzero multiple of the frame size gives at least one frame for the raw first frame. For
    // example, stereo 16-bit frames take 4 bytes, so a claim of 10 is refused.
    if (decoded == 0 || decoded % frameBytes != 0 || decoded > maxDecodedBytes) {
        error = "the packet claims " + std::to_string(decoded) + " decoded bytes";
        return false;
    }

    // The tree count equals the frame size (1, 2 or 4), so the four slots always suffice.
    const uint32_t treeCount = packet.channels * packet.bits / 8;
    std::unique_ptr<huffman::TreeDecoder> trees[4];
    for (uint32_t t = 0; t < treeCount; ++t) {
        trees[t] = std::make_unique<huffman::TreeDecoder>(true);
        if (!trees[t]->read(in, error)) return false;
    }

    packet.samples.resize(decoded);
    uint8_t *out = packet.samples.data();
    // The first frame, raw: stereo right before left, 16-bit high byte first.
    for (uint32_t c = packet.channels; c-- > 0;) {
        if (packet.bits == 8) {
            out[c] = static_cast<uint8_t>(in.read(8));
        } else {
            out[2 * c + 1] = static_cast<uint8_t>(in.read(8));
            out[2 * c] = static_cast<uint8_t>(in.read(8));
        }
    }
    const uint32_t frames = decoded / frameBytes;
    for (uint32_t f = 1; f < frames; ++f) {
        for (uint32_t c = 0; c < packet.channels; ++c) {
            const uint32_t index = f * packet.channels + c;
            const uint32_t previous = index - packet.channels;
            uint32_t low = 0, high = 0;
            // A 16-bit delta is read as its low byte from tree 2c, then its high byte from tree 2c
            // + 1.
            const bool decodedDelta = packet.bits == 8 ? trees[c]->decode(in, low)
                                                       : trees[2 * c]->decode(in, low) &&
                                                             trees[2 * c + 1]->decode(in, high);
            if (!decodedDelta) {
                error = in.exhausted() ? "the packet's data ends early"
                                       : "a delta follows a tree that codes nothing";
                return false;
            }
            if (packet.bits == 8) {
                // The cast makes the 8-bit sum wrap modulo 256.
                out[index] = static_cast<uint8_t>(out[previous] + low);
            } else {
                const uint32_t before = out[2 * previous] | out[2 * previous + 1] << 8;
                // The sum wraps modulo 65536: 0xFFF0 plus a delta of 0x0020 gives 0x0010.
                const uint32_t value = (before + (low | high << 8)) & 0xFFFF;
                out[2 * index] = static_cast<uint8_t>(value);
                out[2 * index + 1] = static_cast<uint8_t>(value >> 8);
            }
        }
    }
    // This is checked once more after the walk, so a packet whose raw first frame or last deltas
    // ran out of bits is also refused.
    if (in.exhausted()) {
        error = "the packet's data ends early";
        return false;
    }
    return true;
}

}  // namespace qel::sound
