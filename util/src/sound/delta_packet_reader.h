// Reading a delta packet of the compressed sound writer back into samples.
// The reader takes untrusted data: it never reads outside the bytes it is
// given and refuses packets that are malformed or end early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qel::sound {

struct DeltaPacket {
    uint32_t packetBytes = 0;      // the size field: the packet's bytes with padding
    uint32_t bits = 0;             // 8 or 16
    uint32_t channels = 0;         // 1 or 2
    std::vector<uint8_t> samples;  // as the source delivered them
};

// Reads the packet at data (size bytes available from its size field on).
// maxDecodedBytes bounds the samples a packet may claim (a packet whose
// trees have one leaf each decodes any count of frames from no bits at all).
// False, with error set, when the packet is malformed, ends early or claims
// more.
bool readDeltaPacket(const uint8_t *data, size_t size, uint32_t maxDecodedBytes,
                     DeltaPacket &packet, std::string &error);

}  // namespace qel::sound
