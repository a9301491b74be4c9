// Delta packets of the compressed sound writer: the level's choice of coding,
// the packet layout, lossless and bounded-error coding of all four sample
// formats, read back with the packet reader.
#include <gtest/gtest.h>

#include <algorithm>

#include "sound/delta_level.h"
#include "sound_fixture.h"

namespace {

using namespace qel::test;

// Pairs a sample format with a label, so that each failure message in the loops names the variant
// that failed.
struct Variant {
    const char *name;
    WavFormat format;
};

// All four combinations of 8 or 16 bits with mono or stereo share one rate, so every sample layout
// the delta coder handles is exercised.
const Variant kVariants[] = {{"8-bit mono", {11025, 1, 8}},
                             {"8-bit stereo", {11025, 2, 8}},
                             {"16-bit mono", {11025, 1, 16}},
                             {"16-bit stereo", {11025, 2, 16}}};

// Codes sound in packets of packetBytes and returns them.
std::vector<Bytes> codeSound(const ScratchDir &dir, WavFormat format, const Bytes &sound,
                             int32_t level, uint32_t packetBytes) {
    // Each call gets its own WAV file in the caller's scratch directory, so the cases of one test
    // never read each other's sound.
    const std::string wav = dir.path("sound.wav");
    writeWav(wav, format, sound);
    WriterOptions options;
    options.level = level;
    Writer writer = openWriter(wav, options);
    EXPECT_NE(writer, nullptr);
    // The EXPECT above has already failed when the writer is null, and returning no packets keeps
    // the code below from using a null handle.
    if (!writer) return {};
    PacketFile out(dir);
    CSFileSetOutput(writer.get(), out.file());
    // Runs size/packetBytes + 2 requests. For example, 12004 bytes in requests of 4000 give 3 + 2
    // = 5 calls. The extra calls reach past the end, so the whole sound is delivered, and the
    // totalDecoded check confirms they add nothing beyond it.
    for (uint32_t i = 0; i < sound.size() / packetBytes + 2; ++i)
        CSFilePut(writer.get(), packetBytes);
    EXPECT_EQ(writer->totalDecoded, sound.size());
    return out.packets();
}

// Each case pairs a level and format with the coder, quality, mask and threshold the writer
// derives. For example, level 104 takes the transform coder only for 22050 Hz 16-bit sound and
// otherwise uses the delta trees with quality 4. A negative level ends as quality 0 with a full
// mask, which is lossless.
TEST(SoundWriterLevels, LevelChoosesCodingMaskAndThreshold) {
    struct Case {
        int32_t level;
        WavFormat format;
        bool transform;
        uint32_t quality, mask, threshold;
    };
    const Case cases[] = {
        {104, {22050, 1, 16}, true, 4, 0xFFFF, 1}, {104, {11025, 1, 16}, false, 4, 0xFFFF, 1},
        {104, {22050, 1, 8}, false, 4, 0xFF, 0},   {55, {11025, 2, 16}, false, 55, 0xFF80, 192},
        {99, {11025, 1, 8}, false, 99, 0xE0, 31},  {-7, {11025, 1, 8}, false, 0, 0xFF, 0},
    };
    for (const Case &c : cases) {
        ScratchDir dir;
        const std::string wav = dir.path("sound.wav");
        writeWav(wav, c.format, testSound(c.format, 100));
        WriterOptions options;
        options.level = c.level;
        Writer writer = openWriter(wav, options);
        ASSERT_NE(writer, nullptr) << c.level;
        EXPECT_EQ(writer->transformCoder != nullptr, c.transform) << c.level;
        // The transform coder and the delta trees exclude each other in every case: exactly one of
        // them is set.
        EXPECT_EQ(writer->trees[0] != nullptr, !c.transform) << c.level;
        EXPECT_EQ(writer->quality, c.quality) << c.level;
        EXPECT_EQ(writer->mask, c.mask) << c.level;
        EXPECT_EQ(writer->threshold, c.threshold) << c.level;
        // Silence is four unsigned 8-bit midpoints (0x80) packed in a word, or zero for signed
        // 16-bit samples.
        EXPECT_EQ(writer->silence, c.format.bits == 8 ? 0x80808080u : 0u);
    }
}

// The expected packet is the two little-endian size fields, the total bytes and then the decoded
// bytes, followed by the body. Bits run from the lowest bit of each byte, so in the mono case the
// high nibble 5 of 0x51 and the low nibble A of 0x0A together give 0xA5. The body is padded to a
// whole word.
TEST(SoundWriterDelta, SingleFramePacketHoldsEmptyTreesAndTheRawFrame) {
    struct Case {
        WavFormat format;
        Bytes frame;
        Bytes expected;  // the packet behind its two size fields
    };
    const Case cases[] = {
        // flags 1 and one empty tree (bits 1 0 0 0), then the sample from bit 4.
        {{11025, 1, 8}, {0xA5}, {0x51, 0x0A, 0x00, 0x00}},
        // flags 7 and four empty trees: 7 bits; right high, right low, left
        // high, left low follow from bit 7.
        {{11025, 2, 16},
         {0x11, 0x22, 0x33, 0x44},
         {0x07, 0xA2, 0x19, 0x91, 0x08, 0x00, 0x00, 0x00}},
    };
    for (const Case &c : cases) {
        ScratchDir dir;
        // With a 64-byte request, codeSound makes two calls, and only the first has a frame to
        // code, hence the single packet.
        const std::vector<Bytes> packets = codeSound(dir, c.format, c.frame, 0, 64);
        ASSERT_EQ(packets.size(), 1u);
        const Bytes &packet = packets[0];
        const Bytes expected = [&] {
            // Both sizes fit in one byte here, so only the lowest byte of each little-endian field
            // is non-zero.
            Bytes b = {uint8_t(8 + c.expected.size()), 0, 0, 0, uint8_t(c.frame.size()), 0, 0, 0};
            b.insert(b.end(), c.expected.begin(), c.expected.end());
            return b;
        }();
        EXPECT_EQ(packet, expected) << c.format.channels << "x" << c.format.bits;
        EXPECT_EQ(decodeDelta(packet), c.frame);
    }
}

// Levels 0, 9 and 104 must return every sample exactly. At 11025 Hz, level 104 uses the delta
// trees, as the level test shows. Requests of 4000 bytes split the longer formats over several
// packets. For example, 16-bit stereo has 12004 bytes, so its last packet holds one frame.
TEST(SoundWriterDelta, LosslessLevelsRoundTripEveryFormat) {
    for (const Variant &v : kVariants) {
        for (int32_t level : {0, 9, 104}) {
            ScratchDir dir;
            const Bytes sound = testSound(v.format, 3001);
            const std::vector<Bytes> packets = codeSound(dir, v.format, sound, level, 1000 * 4);
            ASSERT_FALSE(packets.empty());
            EXPECT_EQ(decodeAll(packets), sound) << v.name << " level " << level;
            // The packets really are coded: smaller than the samples.
            size_t coded = 0;
            // The sizes include each packet's header, so the comparison charges the coding with
            // its overhead.
            for (const Bytes &p : packets) coded += p.size();
            EXPECT_LT(coded, sound.size()) << v.name;
        }
    }
}

// The largest difference between a sample and its reconstruction.
uint32_t largestError(WavFormat format, const Bytes &original, const Bytes &decoded) {
    uint32_t largest = 0;
    // Counts single samples, not frames: interleaved channels are compared one value at a time.
    // Because 8-bit bytes are compared as unsigned values, 250 against 4 counts as 246.
    const size_t samples = original.size() / (format.bits / 8);
    for (size_t i = 0; i < samples; ++i) {
        const int a = format.bits == 8 ? original[i] : sampleAt(original, i);
        const int b = format.bits == 8 ? decoded[i] : sampleAt(decoded, i);
        largest = std::max(largest, static_cast<uint32_t>(std::abs(a - b)));
    }
    return largest;
}

// A non-zero error proves the level really discarded detail. The bound comes from the same
// deltaLevel table the writer uses, with the 16-bit flag choosing the table for the format.
TEST(SoundWriterDelta, CoarserLevelsStayWithinTheirThreshold) {
    for (const Variant &v : kVariants) {
        for (int32_t level : {15, 55, 99}) {
            ScratchDir dir;
            const Bytes sound = testSound(v.format, 2000, 3);
            const std::vector<Bytes> packets = codeSound(dir, v.format, sound, level, 2000);
            const Bytes decoded = decodeAll(packets);
            ASSERT_EQ(decoded.size(), sound.size());
            const uint32_t threshold =
                qel::sound::deltaLevel(uint32_t(level), v.format.bits == 16).threshold;
            const uint32_t error = largestError(v.format, sound, decoded);
            EXPECT_LE(error, threshold) << v.name << " level " << level;
            EXPECT_GT(error, 0u) << v.name << " level " << level << " coded losslessly";
        }
    }
}

TEST(SoundWriterDelta, MonoJudgesAWrappedReconstructionStereoFallsBackToTheExactDelta) {
    // Level 10: mask 0xFE, threshold 1. From 250 to 5 the delta is 11; its
    // masked form 10 reconstructs 260, which wraps to 4 in mono (error 1,
    // accepted) but counts as 260 in stereo (refused: the exact 11 is sent).
    struct Case {
        uint32_t channels;
        Bytes sound;
        Bytes expected;
    };
    // In the stereo case both channels carry the same values, so each channel meets the same step
    // from 250 to 5.
    const Case cases[] = {{1, {250, 5}, {250, 4}}, {2, {250, 250, 5, 5}, {250, 250, 5, 5}}};
    for (const Case &c : cases) {
        ScratchDir dir;
        const std::vector<Bytes> packets = codeSound(dir, {11025, c.channels, 8}, c.sound, 10, 64);
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(decodeDelta(packets[0]), c.expected) << c.channels;
    }
}

// A 2-byte value is written before the writer gets the output, so the first packet starts at
// offset 2. Each packet is padded so that the file position ends on a multiple of four, not the
// packet length. Default options mean level 0.
TEST(SoundWriterDelta, PacketsStartWhereTheOutputStandsAndEndOnWholeWords) {
    ScratchDir dir;
    const WavFormat format{8000, 1, 8};
    const std::string wav = dir.path("sound.wav");
    const Bytes sound = testSound(format, 1000);
    writeWav(wav, format, sound);
    Writer writer = openWriter(wav, {});
    ASSERT_NE(writer, nullptr);
    const std::string name = dir.path("out");
    QELFileHandle *out = QELFileCreate(4096, name.c_str());
    QELFilePut16(out, 0xABCD);
    CSFileSetOutput(writer.get(), out);
    std::vector<uint32_t> sizes;
    for (uint32_t bytes : {333u, 1u, 500u}) {
        CSFilePut(writer.get(), bytes);
        EXPECT_EQ(writer->lastDecoded, bytes);
        EXPECT_EQ(QELFileGetPos(out) % 4, 0u);
        sizes.push_back(writer->lastPacketSize);
    }
    QELFileClose(out);
    EXPECT_EQ(sizes[1], 12u);  // header, 12 bits, padding
    EXPECT_EQ(writer->totalPacketBytes, sizes[0] + sizes[1] + sizes[2]);
    // 834 = 333 + 1 + 500, all within the 1000 frames of the 8-bit mono source.
    EXPECT_EQ(writer->totalDecoded, 834u);

    const Bytes file = readBytes(name);
    // Only the 2-byte prefix and the three packets are in the file.
    ASSERT_EQ(file.size(), 2 + writer->totalPacketBytes);
    Bytes decoded;
    // Each decode gets the rest of the file from the packet's start and relies on the packet's own
    // size field to stop there.
    for (size_t at = 2, k = 0; k < sizes.size(); at += sizes[k++]) {
        const Bytes samples = decodeDelta(Bytes(file.begin() + long(at), file.end()));
        decoded.insert(decoded.end(), samples.begin(), samples.end());
    }
    EXPECT_EQ(decoded, Bytes(sound.begin(), sound.begin() + 834));
}

TEST(SoundWriterDelta, ReaderRefusesMalformedPackets) {
    ScratchDir dir;
    const WavFormat format{11025, 2, 16};
    // 200 frames of 16-bit stereo give 800 bytes, and level 0 fits them in one packet.
    const std::vector<Bytes> packets = codeSound(dir, format, testSound(format, 200), 0, 800);
    ASSERT_EQ(packets.size(), 1u);
    const Bytes good = packets[0];
    struct Case {
        const char *what;
        Bytes packet;
    };
    auto changed = [&good](size_t at, uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    // Each case changes one thing. Byte 1 raises the total size by 256. Bit 0 of byte 8 is the
    // data flag. Byte 4 + 1 leaves a count that is not a multiple of the 4-byte frame. Byte 5 + 8
    // asks for 2048 more bytes than the bits can hold.
    const Case cases[] = {
        {"shorter than the size fields", Bytes(good.begin(), good.begin() + 6)},
        {"size beyond the data", changed(1, uint8_t(good[1] + 1))},
        {"no data flag", changed(8, uint8_t(good[8] & ~1))},
        {"decoded bytes not whole frames", changed(4, uint8_t(good[4] + 1))},
        {"more decoded bytes than the bits hold", changed(5, uint8_t(good[5] + 8))},
        {"cut short",
         [&] {
             Bytes b(good.begin(), good.begin() + long(good.size() / 2));
             // The size field is rewritten to the cut length, so the fields agree and only the
             // missing bits are wrong. The two high bytes keep the good packet's values.
             b[0] = uint8_t(b.size());
             b[1] = uint8_t(b.size() >> 8);
             return b;
         }()},
    };
    for (const Case &c : cases) {
        qel::sound::DeltaPacket packet;
        std::string error;
        EXPECT_FALSE(
            qel::sound::readDeltaPacket(c.packet.data(), c.packet.size(), 1u << 20, packet, error))
            << c.what;
        // A refusal must also say why; an empty error string counts as a failure.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
