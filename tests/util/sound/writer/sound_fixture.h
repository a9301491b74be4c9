// Sound files for the tests, and the packets a writer leaves in its output.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "qelutil_sound.h"
#include "sound/delta_packet_reader.h"
#include "support/scratch_dir.h"

namespace qel::test {

// Samples as the sound family delivers them: 8-bit unsigned bytes or 16-bit
// little-endian values, interleaved.
using Bytes = std::vector<uint8_t>;

struct WavFormat {
    uint32_t rate;
    uint32_t channels;
    uint32_t bits;
    uint32_t frameBytes() const { return channels * bits / 8; }
};

// Writes samples (in the layout above) as a WAV file of the given format.
inline void writeWav(const std::string &path, WavFormat format, const Bytes &samples) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(format.rate);
    info.channels = static_cast<int>(format.channels);
    info.format = SF_FORMAT_WAV | (format.bits == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
    SNDFILE *file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<int16_t> values;
    if (format.bits == 8) {
        for (uint8_t b : samples) values.push_back(static_cast<int16_t>((b - 128) * 256));
    } else {
        for (size_t i = 0; i + 1 < samples.size(); i += 2)
            values.push_back(static_cast<int16_t>(samples[i] | samples[i + 1] << 8));
    }
    sf_write_short(file, values.data(), static_cast<sf_count_t>(values.size()));
    sf_close(file);
}

inline void writeFile(const std::string &path, const Bytes &bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes sixteenBit(const std::vector<int> &values) {
    Bytes bytes;
    for (int v : values) {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    return bytes;
}

inline int16_t sampleAt(const Bytes &bytes, size_t index) {
    return static_cast<int16_t>(bytes[2 * index] | bytes[2 * index + 1] << 8);
}

// A sound that moves smoothly, with a few jumps across the whole range (and,
// in 8-bit sound, across the wrap between 255 and 0).
inline Bytes testSound(WavFormat format, uint32_t frames, uint32_t seed = 1) {
    Bytes bytes;
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    int level[2] = {0, 0};
    for (uint32_t f = 0; f < frames; ++f) {
        for (uint32_t c = 0; c < format.channels; ++c) {
            const uint32_t r = next();
            if (r % 50 == 0)
                level[c] = static_cast<int>(r % 65536) - 32768;
            else
                level[c] += static_cast<int>(r % 601) - 300;
            level[c] = std::clamp(level[c], -32768, 32767);
            if (format.bits == 8)
                bytes.push_back(static_cast<uint8_t>((level[c] + 32768) >> 8));
            else
                for (uint8_t b : sixteenBit({level[c]})) bytes.push_back(b);
        }
    }
    return bytes;
}

// A writer's output file and the packets in it.
class PacketFile {
public:
    explicit PacketFile(const ScratchDir &dir, const std::string &name = "packets")
        : name_(dir.path(name)), file_(QELFileCreate(65536, name_.c_str())) {}
    ~PacketFile() { close(); }

    QELFileHandle *file() { return file_; }

    // The packets, each with its size field, split by their size fields.
    std::vector<Bytes> packets() {
        close();
        const Bytes all = readBytes(name_);
        std::vector<Bytes> result;
        for (size_t at = 0; at + 4 <= all.size();) {
            const uint32_t size = all[at] | all[at + 1] << 8 | all[at + 2] << 16 |
                                  static_cast<uint32_t>(all[at + 3]) << 24;
            if (size < 4 || at + size > all.size()) {
                ADD_FAILURE() << "a packet size " << size << " at " << at << " does not fit";
                break;
            }
            result.emplace_back(all.begin() + long(at), all.begin() + long(at + size));
            at += size;
        }
        return result;
    }

private:
    void close() {
        if (file_) QELFileClose(file_);
        file_ = nullptr;
    }

    std::string name_;
    QELFileHandle *file_;
};

struct CloseWriter {
    void operator()(CSFileHandle *writer) const { CSFileClose(writer); }
};
using Writer = std::unique_ptr<CSFileHandle, CloseWriter>;

struct WriterOptions {
    int32_t level = 0;
    int32_t loop = 0;
    int32_t repeat = 0;
    uint32_t leadMs = 0;
    uint32_t lengthMs = 0;
    int32_t s[9] = {};
};

inline Writer openWriter(const std::string &name, const WriterOptions &o) {
    return Writer(CSFileOpen(name.c_str(), o.level, o.loop, o.repeat, o.leadMs, o.lengthMs, o.s[0],
                             o.s[1], o.s[2], o.s[3], o.s[4], o.s[5], o.s[6], o.s[7], o.s[8]));
}

// The samples of a delta packet, or a failure naming what is wrong.
inline Bytes decodeDelta(const Bytes &packet, sound::DeltaPacket *header = nullptr) {
    sound::DeltaPacket decoded;
    std::string error;
    EXPECT_TRUE(readDeltaPacket(packet.data(), packet.size(), 1u << 26, decoded, error)) << error;
    if (header) *header = decoded;
    return decoded.samples;
}

// Every delta packet's samples, one after another.
inline Bytes decodeAll(const std::vector<Bytes> &packets) {
    Bytes all;
    for (const Bytes &packet : packets) {
        const Bytes samples = decodeDelta(packet);
        all.insert(all.end(), samples.begin(), samples.end());
    }
    return all;
}

}  // namespace qel::test
