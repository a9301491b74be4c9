// The per-frame audio packets of a track: the 0.75-second lead, packets that
// only carry the zero size field, silence padding of a short source and the
// end of the track, read back through the track decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "audio/audio_track.h"
#include "codec/audio/audio_decoder.h"
#include "qelfile.h"
#include "support/scratch_dir.h"

namespace {

// A host source over a fixed sample buffer.
struct Source {
    std::vector<int16_t> samples;
    size_t position = 0;
    uint32_t calls = 0;
    void *lastContext = nullptr;

    // Reads in whole 16-bit values: `wanted` is in bytes, so an odd byte is dropped, and near the
    // end fewer values are copied. For example, wanted 7 with 10 values left copies 3 values and
    // returns 6. Once the buffer is used up it returns 0, and it still counts the call and records
    // the context.
    static uint32_t QEL_CALL read(void *context, void *userData, void *buffer, uint32_t wanted) {
        auto &self = *static_cast<Source *>(userData);
        ++self.calls;
        self.lastContext = context;
        const size_t values = std::min<size_t>(wanted / 2, self.samples.size() - self.position);
        std::memcpy(buffer, self.samples.data() + self.position, values * 2);
        self.position += values;
        return static_cast<uint32_t>(values * 2);
    }
};

// A 3000 Hz sine at amplitude 6000 over a 44100 Hz clock. `i / channels` is integer division, so
// all channels of one sample frame get the same value: with 2 channels, values 0 and 1 are equal.
std::vector<int16_t> tone(size_t values, uint32_t channels) {
    std::vector<int16_t> samples(values);
    for (size_t i = 0; i < values; ++i) {
        samples[i] =
            static_cast<int16_t>(6000.0 * std::sin(2.0 * std::numbers::pi * 3000.0 *
                                                   static_cast<double>(i / channels) / 44100.0));
    }
    return samples;
}

// The file holds a 4-byte little-endian size for each packet. When that size is nonzero, a 4-byte
// decoded count follows, and then `sizeField - 4` payload bytes. So `data` excludes both fields.
struct Packet {
    uint32_t length;  // what writeAudioPacket returned
    uint32_t sizeField;
    uint32_t decoded;  // 0 for a zero-size packet
    std::vector<uint8_t> data;
};

// Writes one packet per frame into a file and reads them back.
class PacketFile {
public:
    // The writer is opened here. The destructor closes it only if `write` has not already closed
    // it and cleared the handle, so each object can write only once.
    explicit PacketFile(const std::string &path) : path_(path) {
        writer_ = QELFileCreate(0x1000, path.c_str());
    }
    ~PacketFile() {
        if (writer_) QELFileClose(writer_);
    }

    // All lengths are collected first and the file is closed before it is read back. The walk then
    // relies only on the size fields, and the final check proves the packets cover the file
    // exactly with nothing left over.
    std::vector<Packet> write(TaviAudioTrack &track, uint32_t frames, uint32_t rateNum,
                              uint32_t rateDen, void *context) {
        std::vector<uint32_t> lengths;
        for (uint32_t f = 0; f < frames; ++f) {
            lengths.push_back(tavi::writeAudioPacket(writer_, track, f, rateNum, rateDen, context));
        }
        QELFileClose(writer_);
        writer_ = nullptr;
        const std::vector<uint8_t> bytes = qel::test::readBytes(path_);
        std::vector<Packet> packets;
        size_t at = 0;
        for (uint32_t length : lengths) {
            Packet p{length, read32(bytes, at), 0, {}};
            if (p.sizeField != 0) {
                p.decoded = read32(bytes, at + 4);
                p.data.assign(bytes.begin() + static_cast<ptrdiff_t>(at + 8),
                              bytes.begin() + static_cast<ptrdiff_t>(at + 4 + p.sizeField));
            }
            // A zero-size packet moves on by 4 bytes; any other moves on by 4 plus its size.
            at += 4 + p.sizeField;
            packets.push_back(std::move(p));
        }
        EXPECT_EQ(at, bytes.size());
        return packets;
    }

private:
    // Out of range it returns 0, so a truncated file reads as zero-size packets instead of reading
    // past the vector. The top byte is widened to unsigned before the 24-bit shift so it never
    // lands in an int's sign bit.
    static uint32_t read32(const std::vector<uint8_t> &bytes, size_t at) {
        if (at + 4 > bytes.size()) return 0;
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
               static_cast<uint32_t>(bytes[at + 3]) << 24;
    }

    std::string path_;
    QELFileHandle *writer_ = nullptr;
};

// Decodes every packet of a track in order.
std::vector<int16_t> decodeTrack(const std::vector<Packet> &packets, uint32_t sampleRate,
                                 uint32_t channels) {
    // Zero-size packets carry no payload and are skipped. Every other packet must decode,
    // appending its samples to `out` in frame order.
    tavi::AudioTrackDecoder decoder(sampleRate, channels);
    std::vector<int16_t> out;
    for (const Packet &p : packets) {
        if (p.sizeField == 0) continue;
        EXPECT_TRUE(decoder.decodePacket(p.data.data(), p.data.size(), p.decoded, out));
    }
    return out;
}

// Each test starts from a track already set up for `frames_` frames at 25 per second, reading from
// `source_`. TearDown releases it even when a test ends early.
class AudioPacket : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tavi::setupAudioTrack(track_, params_, frames_, 25, 1)); }
    void TearDown() override { tavi::releaseAudioTrack(track_); }

    qel::test::ScratchDir scratch_;
    Source source_;
    // 2 seconds of 16-bit stereo at 44100 Hz is 2 * 44100 * 2 * 2 = 352800 bytes, the total the
    // tests expect.
    uint32_t frames_ = 50;  // 2 seconds at 25 frames per second
    TaviAudioParams params_{3, 44100, 16, 2, 0, &source_, &Source::read};
    TaviAudioTrack track_{};
};

TEST_F(AudioPacket, FramesCarryTheLeadAndTheWholeTrackDecodes) {
    // 176400 values are 352800 bytes, exactly the declared length, so no padding is needed.
    source_.samples = tone(2 * 44100 * 2, 2);
    int context = 0;
    PacketFile file(scratch_.path("track.bin"));
    const std::vector<Packet> packets = file.write(track_, frames_, 25, 1, &context);

    // Frame 0 carries whole blocks of 7680 bytes up to at least 0.75 s.
    ASSERT_NE(packets[0].sizeField, 0u);
    EXPECT_GE(packets[0].decoded, track_.leadBytes);
    // 17 blocks (130560 bytes) fall short of 0.75 s (132300 bytes), so the first packet takes 18
    // blocks.
    EXPECT_EQ(packets[0].decoded, 18u * 7680);
    // The returned length includes the 4-byte size field.
    EXPECT_EQ(packets[0].length, packets[0].sizeField + 4);
    EXPECT_EQ(packets[0].data.size() % 4, 0u);
    EXPECT_EQ(source_.lastContext, &context);

    // Each frame brings the decoded total to 0.75 s past its start.
    uint64_t decoded = 0;
    uint32_t largest = 0;
    for (uint32_t f = 0; f < frames_; ++f) {
        decoded += packets[f].decoded;
        largest = std::max(largest, packets[f].decoded);
        // 176400 bytes per second spread over the frames, plus the 132300-byte lead, capped at the
        // track length. For frame 10: 70560 + 132300 = 202860.
        const uint64_t target = 176400ull * f / 25 + 132300;
        EXPECT_GE(decoded, std::min<uint64_t>(target, 352800)) << "frame " << f;
        // A frame writes nothing but the zero size exactly when `writeAudioPacket` returns 0.
        EXPECT_EQ(packets[f].length == 0, packets[f].sizeField == 0);
    }
    EXPECT_EQ(decoded, 352800u);
    EXPECT_EQ(track_.remaining, 0u);
    EXPECT_EQ(track_.consumed, 352800u);
    EXPECT_EQ(track_.maxDecoded, largest);
    EXPECT_GT(track_.codedTotal, 10u);

    const std::vector<int16_t> out = decodeTrack(packets, 44100, 2);
    ASSERT_EQ(out.size(), 352800u / 2);
    double power = 0.0, noise = 0.0;
    for (size_t i = 0; i + 4096 < out.size(); ++i) {
        power += static_cast<double>(source_.samples[i]) * source_.samples[i];
        noise += std::pow(static_cast<double>(source_.samples[i]) - out[i], 2.0);
    }
    EXPECT_GT(10.0 * std::log10(power / noise), 25.0);
}

TEST_F(AudioPacket, AFrameWhoseTargetIsMetWritesOnlyTheZeroSize) {
    source_.samples = tone(2 * 44100 * 2, 2);
    PacketFile file(scratch_.path("track.bin"));
    // At 100 frames per second frame f wants 1764 f + 132300 bytes; frame 0
    // gave 138240, which covers frames 1 to 3; frame 4 wants 139356.
    tavi::releaseAudioTrack(track_);
    ASSERT_TRUE(tavi::setupAudioTrack(track_, params_, 200, 100, 1));
    const std::vector<Packet> packets = file.write(track_, 5, 100, 1, nullptr);
    EXPECT_EQ(packets[0].decoded, 138240u);
    for (int f = 1; f <= 3; ++f) {
        EXPECT_EQ(packets[f].length, 0u) << f;
        EXPECT_EQ(packets[f].sizeField, 0u) << f;
    }
    // One 7680-byte block lifts the total from 138240 to 145920, past frame 4's 139356.
    EXPECT_EQ(packets[4].decoded, 7680u);
}

TEST_F(AudioPacket, AShortSourceIsPaddedWithSilenceThenTheTrackEnds) {
    // Source data runs out after 20000 bytes; the rest of the declared 352800 must come from
    // silence padding.
    source_.samples = tone(10000, 2);  // 20000 bytes of the 352800 declared
    PacketFile file(scratch_.path("track.bin"));
    const std::vector<Packet> packets = file.write(track_, frames_ + 3, 25, 1, nullptr);

    uint64_t decoded = 0;
    size_t lastAudio = 0;
    for (size_t f = 0; f < packets.size(); ++f) {
        decoded += packets[f].decoded;
        if (packets[f].sizeField != 0) lastAudio = f;
    }
    EXPECT_EQ(decoded, 352800u);  // the declared length, not the source's
    EXPECT_EQ(track_.remaining, 0u);
    for (size_t f = lastAudio + 1; f < packets.size(); ++f) EXPECT_EQ(packets[f].length, 0u);
    // The last packet reports only the bytes that were left.
    EXPECT_EQ(packets[lastAudio].decoded % 7680, 352800u % 7680 > 0 ? 352800u % 7680 : 0u);
    // The source is read o = 256 values ahead of what is decoded.
    EXPECT_EQ(track_.rawTotal, 45u + 352800u + 512u);

    const std::vector<int16_t> out = decodeTrack(packets, 44100, 2);
    ASSERT_EQ(out.size(), 352800u / 2);
    const auto loudest = [](auto first, auto last) {
        int peak = 0;
        for (auto it = first; it != last; ++it)
            peak = std::max(peak, std::abs(static_cast<int>(*it)));
        return peak;
    };
    // The source covers the first 10000 values, so the start must be loud. Well past it, only
    // near-silence is allowed.
    EXPECT_GT(loudest(out.begin(), out.begin() + 9000), 4000);
    EXPECT_LT(loudest(out.begin() + 16000, out.end()), 40);  // silence after the source ended
}

TEST(AudioPacketEdges, ATrackWithoutLengthOrCoderWritesOnlyZeroSizes) {
    qel::test::ScratchDir scratch;
    Source source;
    source.samples = tone(1000, 1);
    const TaviAudioParams params{1, 22050, 16, 1, 0, &source, &Source::read};
    TaviAudioTrack track{};
    // With a frame rate of 0 the track has no length: the writer emits only zero sizes and never
    // calls the source.
    ASSERT_TRUE(tavi::setupAudioTrack(track, params, 10, 0, 1));  // frame rate 0: no length
    PacketFile file(scratch.path("track.bin"));
    const std::vector<Packet> packets = file.write(track, 2, 0, 1, nullptr);
    EXPECT_EQ(packets[0].length, 0u);
    EXPECT_EQ(source.calls, 0u);
    tavi::releaseAudioTrack(track);

    TaviAudioTrack failed{};
    // These parameters differ from the ones above only in the fourth field (3 instead of 1), and
    // setup refuses them. Writing through the failed track must still yield a zero-length packet.
    const TaviAudioParams bad{1, 22050, 16, 3, 0, &source, &Source::read};
    EXPECT_FALSE(tavi::setupAudioTrack(failed, bad, 10, 25, 1));
    PacketFile second(scratch.path("second.bin"));
    EXPECT_EQ(second.write(failed, 1, 25, 1, nullptr)[0].length, 0u);
}

}  // namespace
