// Fuzz target: the reader of the compressed sound writer's delta packets and
// of Huffman tree descriptions and codes, and the Huffman coder itself.
//
// Input: the first byte picks what the rest is:
//   mode % 4 == 0  a delta packet (from its size field on)
//   mode % 4 == 1  an 8-bit tree description and codes
//   mode % 4 == 2  a 16-bit tree description and codes; (mode >> 2) % 8,
//                  when nonzero, clears the cache every that many values
//   mode % 4 == 3  values to code with an 8-bit and a 16-bit tree and read
//                  back, which must give the same values
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec/bit_reader.h"
#include "huffman/huff_decoder.h"
#include "qelfile.h"
#include "qelutil_huffman.h"
#include "sound/delta_packet_reader.h"
#include "require.h"

namespace {

constexpr uint32_t kLargestPacket = 1u << 20;
constexpr size_t kMostValues = 4096;

void readPacket(const uint8_t *data, size_t size) {
    qel::sound::DeltaPacket packet;
    std::string error;
    if (!qel::sound::readDeltaPacket(data, size, kLargestPacket, packet, error)) {
        REQUIRE(!error.empty());
        return;
    }
    const uint32_t decoded = data[4] | data[5] << 8 | data[6] << 16 | uint32_t(data[7]) << 24;
    REQUIRE(packet.samples.size() == decoded);
    REQUIRE(packet.packetBytes <= size);
    REQUIRE(decoded % (packet.channels * packet.bits / 8) == 0);
}

void readTree(const uint8_t *data, size_t size, bool eightBit, uint32_t resetPeriod) {
    tavi::codec::BitReader in(data, size);
    qel::huffman::TreeDecoder decoder(eightBit);
    std::string error;
    if (!decoder.read(in, error)) {
        REQUIRE(!error.empty());
        return;
    }
    for (size_t i = 0; i < kMostValues; ++i) {
        if (resetPeriod && i % resetPeriod == 0) decoder.clearCache();
        uint32_t value = 0;
        if (!decoder.decode(in, value)) break;
        REQUIRE(value <= (eightBit ? 0xFFu : 0xFFFFu));
    }
}

// A scratch file for the coder's output, made once per process.
const std::string &scratchName() {
    static const std::string name = [] {
        // Memory-backed when the system has it: the file is written and
        // closed (and so synced) once per input.
        std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::vector<char> pattern(folder.begin(), folder.end());
        const std::string rest = "/fuzz-sound-packets-XXXXXX";
        pattern.insert(pattern.end(), rest.begin(), rest.end());
        pattern.push_back('\0');
        const int fd = mkstemp(pattern.data());
        REQUIRE(fd >= 0);
        close(fd);
        std::atexit([] { std::remove(scratchName().c_str()); });
        return std::string(pattern.data());
    }();
    return name;
}

std::vector<uint8_t> readScratch() {
    std::vector<uint8_t> bytes;
    if (FILE *f = std::fopen(scratchName().c_str(), "rb")) {
        uint8_t buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

void roundTrip(const std::vector<uint32_t> &values, bool eightBit) {
    QELFileHandle *file = QELFileCreate(4096, scratchName().c_str());
    REQUIRE(file);
    HuffTree *tree = HuffOpen(eightBit ? 1 : 0);
    REQUIRE(tree);
    HuffSetOutput(tree, file);
    HuffInitStats(tree);
    for (uint32_t v : values) HuffAddStat(tree, v);
    const int32_t figure = HuffStartEncode(tree);
    REQUIRE(figure >= 12);
    for (uint32_t v : values) HuffEncode(tree, v);
    HuffClose(tree);
    QELFileClose(file);

    const std::vector<uint8_t> bytes = readScratch();
    tavi::codec::BitReader in(bytes.data(), bytes.size());
    qel::huffman::TreeDecoder decoder(eightBit);
    std::string error;
    REQUIRE(decoder.read(in, error));
    for (uint32_t v : values) {
        uint32_t decoded = 0;
        REQUIRE(decoder.decode(in, decoded));
        REQUIRE(decoded == v);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;
    switch (mode % 4) {
        case 0:
            readPacket(data, size);
            break;
        case 1:
            readTree(data, size, true, 0);
            break;
        case 2:
            readTree(data, size, false, (mode >> 2) % 8);
            break;
        default: {
            std::vector<uint32_t> bytes(data, data + size), pairs;
            for (size_t i = 0; i + 1 < size; i += 2) pairs.push_back(data[i] | data[i + 1] << 8);
            roundTrip(bytes, true);
            roundTrip(pairs, false);
            break;
        }
    }
    return 0;
}
