// The track a writer delivers: lead-in, the source's own length, looping,
// repetition, raw and transform packets, and sources that give nothing.
#include <gtest/gtest.h>

#include <numeric>

#include "codec/audio/audio_decoder.h"
#include "platform/messages.h"
#include "sound_fixture.h"

namespace {

using namespace qel::test;

// dir_ is declared first, so the output file is created inside an existing directory and closed
// before the directory is removed.
class SoundTrack : public ::testing::Test {
protected:
    // A source of frames frames in format; returns its samples.
    Bytes makeSource(WavFormat format, uint32_t frames) {
        // Seed 5 gives every track test the same sound, different from the seeds used elsewhere.
        const Bytes sound = testSound(format, frames, 5);
        writeWav(wav_, format, sound);
        return sound;
    }

    Writer open(const WriterOptions &options) {
        Writer writer = openWriter(wav_, options);
        // The output is attached only when the writer opened, so a failed open returns null
        // without touching out_.
        if (writer) CSFileSetOutput(writer.get(), out_.file());
        return writer;
    }

    ScratchDir dir_;
    std::string wav_ = dir_.path("source.wav");
    PacketFile out_{dir_};
};

Bytes repeated(uint8_t value, size_t count) {
    return Bytes(count, value);
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes &p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes slice(const Bytes &bytes, size_t from, size_t count) {
    return Bytes(bytes.begin() + long(from), bytes.begin() + long(from + count));
}

TEST_F(SoundTrack, HalfASecondOfLeadInComesBeforeTheSourceWhichIsNotCutShort) {
    struct Case {
        WavFormat format;
        uint32_t leadBytes;
        uint8_t silence;
    };
    // 500 ms at 22050 Hz is 11025 frames, which is 22050 bytes in 16-bit and 11025 bytes in 8-bit.
    // Silence is 0 or 0x80 respectively.
    for (const Case c : {Case{{22050, 1, 16}, 22050, 0x00}, Case{{22050, 1, 8}, 11025, 0x80}}) {
        SCOPED_TRACE(c.format.bits);
        ScratchDir dir;
        const std::string wav = dir.path("source.wav");
        const Bytes sound = testSound(c.format, 3000);
        writeWav(wav, c.format, sound);
        WriterOptions options;
        options.leadMs = 500;
        Writer writer = openWriter(wav, options);
        ASSERT_NE(writer, nullptr);
        EXPECT_EQ(writer->leadBytes, c.leadBytes);
        EXPECT_EQ(writer->totalBytes, c.leadBytes + sound.size());
        PacketFile out(dir);
        CSFileSetOutput(writer.get(), out.file());
        // Ten requests of 8000 exceed the lead-in plus the sound, so the whole source must come
        // through uncut.
        for (int i = 0; i < 10; ++i) CSFilePut(writer.get(), 8000);
        EXPECT_EQ(writer->totalDecoded, c.leadBytes + sound.size());
        EXPECT_EQ(decodeAll(out.packets()), join({repeated(c.silence, c.leadBytes), sound}));
    }
}

TEST_F(SoundTrack, ALoopedSourcePlaysAgainUntilTheLengthOtherwiseSilenceFollows) {
    const WavFormat format{1000, 1, 8};  // a byte per millisecond
    const Bytes source = makeSource(format, 100);
    struct Case {
        int32_t loop;
        Bytes expected;
    };
    // 250 ms at a byte per millisecond is 250 bytes. Looping gives 100 + 100 + 50 bytes of the
    // source, and without looping 150 bytes of 0x80 follow it.
    const Case cases[] = {
        {1, join({source, source, slice(source, 0, 50)})},
        {0, join({source, repeated(0x80, 150)})},
    };
    for (const Case &c : cases) {
        PacketFile out(dir_, "looped" + std::to_string(c.loop));
        WriterOptions options;
        options.loop = c.loop;
        options.lengthMs = 250;
        Writer writer = openWriter(wav_, options);
        ASSERT_NE(writer, nullptr);
        CSFileSetOutput(writer.get(), out.file());
        CSFilePut(writer.get(), 120);
        CSFilePut(writer.get(), 1000);  // limited to what is left of the track
        // 250 - 120 = 130, so the second request is cut to what is left of the track.
        EXPECT_EQ(writer->lastDecoded, 130u);
        CSFilePut(writer.get(), 1000);  // the track has ended
        EXPECT_EQ(writer->lastDecoded, 0u);
        EXPECT_EQ(writer->lastPacketSize, 0u);
        EXPECT_EQ(decodeAll(out.packets()), c.expected) << c.loop;
    }
}

TEST_F(SoundTrack, ARepeatingTrackContinuesWithTheNextLeadInWithinOnePacket) {
    const WavFormat format{1000, 2, 16};  // 4 bytes per millisecond
    const Bytes source = makeSource(format, 100);
    WriterOptions options;
    options.repeat = 1;
    options.leadMs = 10;
    Writer writer = open(options);
    ASSERT_NE(writer, nullptr);
    // 10 ms of lead-in at 4 bytes each is 40 bytes, plus 400 bytes of source.
    ASSERT_EQ(writer->totalBytes, 440u);
    CSFilePut(writer.get(), 1200);  // more than the track: not limited by it
    EXPECT_EQ(writer->lastDecoded, 1200u);
    CSFilePut(writer.get(), 100);
    const Bytes lead = repeated(0, 40);
    // 1200 = 440 + 440 + 40 + 280, so the third lead-in and 280 bytes of source are in the first
    // packet, and the next request continues at byte 280.
    EXPECT_EQ(decodeAll(out_.packets()), join({lead, source, lead, source, lead,
                                               slice(source, 0, 280), slice(source, 280, 100)}));
}

TEST_F(SoundTrack, ASourceThatGivesNothingNeverHangsAndWritesOnlySilence) {
    const WavFormat format{8000, 1, 16};
    makeSource(format, 0);
    struct Case {
        int32_t loop, repeat;
        uint32_t lengthMs;
        uint32_t decoded;
    };
    // Looping an empty source gives silence for the length; repeating a
    // track of no length gives nothing at all.
    for (const Case c : {Case{1, 0, 10, 160}, Case{1, 1, 0, 0}, Case{0, 1, 0, 0}}) {
        PacketFile out(dir_, "case" + std::to_string(c.loop) + std::to_string(c.repeat));
        WriterOptions options;
        options.loop = c.loop;
        options.repeat = c.repeat;
        options.lengthMs = c.lengthMs;
        Writer writer = openWriter(wav_, options);
        ASSERT_NE(writer, nullptr);
        CSFileSetOutput(writer.get(), out.file());
        CSFilePut(writer.get(), 1000);
        EXPECT_EQ(writer->lastDecoded, c.decoded);
        const std::vector<Bytes> packets = out.packets();
        EXPECT_EQ(packets.size(), c.decoded ? 1u : 0u);
        if (c.decoded) {
            EXPECT_EQ(decodeAll(packets), repeated(0, c.decoded));
        }
    }
}

TEST_F(SoundTrack, NonSoundDataTravelsUnchangedInRawPackets) {
    const std::string data = dir_.path("data.bin");
    Bytes bytes(1000);
    std::iota(bytes.begin(), bytes.end(), 0);
    writeFile(data, bytes);
    WriterOptions options;
    options.level = 55;   // does not apply to raw packets
    // Sets a data rate of 8000 (1000 bytes per second), so the file is sent as raw packets at a
    // sample rate of 1000.
    options.s[6] = 8000;  // 1000 bytes per second
    Writer writer = openWriter(data, options);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->raw, 1u);
    EXPECT_EQ(writer->source->sampleRate, 1000u);
    EXPECT_EQ(writer->totalBytes, 1000u);
    CSFileSetOutput(writer.get(), out_.file());
    CSFilePut(writer.get(), 998);
    CSFilePut(writer.get(), 998);
    const std::vector<Bytes> packets = out_.packets();
    ASSERT_EQ(packets.size(), 2u);
    // A raw packet has only one 4-byte size field before the data.
    EXPECT_EQ(packets[0].size(), 1004u);
    EXPECT_EQ(slice(packets[0], 4, 998), slice(bytes, 0, 998));
    // Only 2 bytes remain. The packet is the size field (8), the bytes 998 and 999 as unsigned
    // bytes, and 2 bytes of padding to a whole word.
    EXPECT_EQ(packets[1], join({Bytes{8, 0, 0, 0}, slice(bytes, 998, 2), Bytes{0, 0}}));
}

TEST_F(SoundTrack, TransformPacketsDecodeWithTheAudioDecoder) {
    const WavFormat format{22050, 2, 16};
    makeSource(format, 22050);
    WriterOptions options;
    options.level = 104;
    Writer writer = open(options);
    ASSERT_NE(writer, nullptr);
    ASSERT_NE(writer->transformCoder, nullptr);
    // 22050 * 4 / 15 = 5880 bytes per request.
    const uint32_t perFrame = 22050 * 4 / 15;  // a video frame's share
    uint32_t decodedTotal = 0;
    for (int i = 0; i < 10; ++i) {
        CSFilePut(writer.get(), perFrame);
        decodedTotal += writer->lastDecoded;
        // A packet codes whole blocks until it holds at least what was asked.
        EXPECT_GE(decodedTotal, (i + 1) * perFrame);
    }
    tavi::AudioTrackDecoder decoder(22050, 2);
    std::vector<int16_t> values;
    for (const Bytes &packet : out_.packets()) {
        ASSERT_GE(packet.size(), 8u);
        // The decoded byte count is in the second size field, and the coded data starts at byte 8.
        const uint32_t decoded = packet[4] | packet[5] << 8 | packet[6] << 16 | packet[7] << 24;
        ASSERT_TRUE(decoder.decodePacket(packet.data() + 8, packet.size() - 8, decoded, values));
    }
    // Each int16 value is 2 bytes, counting both channels, so the decoder's total in bytes must
    // equal what the writer reported.
    EXPECT_EQ(values.size() * 2, decodedTotal);
}

TEST_F(SoundTrack, AMissingSourceIsReportedAndGivesNoWriter) {
    qel::platform::ScriptedMessageBoxes boxes;
    // A missing file gives no writer and exactly one message naming the file.
    EXPECT_EQ(openWriter(dir_.path("missing.wav"), {}), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("missing.wav"), std::string::npos);
}

}  // namespace
