// Damaged and hostile files: each fault is refused with a message that
// names the field (and the frame), and thousands of mutated files decode or
// fail cleanly, never reading outside the data (the ASan build checks that).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>

#include "clip_writer.h"
#include "decoded_file.h"
#include "support/scratch_dir.h"

namespace decoder_test {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads the 32-bit word at a byte offset in host byte order. memcpy avoids an unaligned load, and
// the caller must leave four bytes at the offset.
uint32_t word(const Bytes &b, size_t at) {
    uint32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}

// Writes a 32-bit word in host byte order over the four bytes at the offset.
void setWord(Bytes &b, size_t at, uint32_t v) {
    std::memcpy(&b[at], &v, 4);
}

// A new file each time: rewriting one in place makes ext4 flush it to disk
// at close, which costs milliseconds.
void writeFresh(const std::string &path, const Bytes &b) {
    std::remove(path.c_str());
    qel::test::writeBytes(path, std::string(b.begin(), b.end()));
}

// A small file with every part a record can hold: colour, alpha, a track;
// 4 frames, key frames 0 and 2.
ClipSpec smallSpec() {
    ClipSpec plan;
    plan.width = 24;
    plan.height = 16;
    // 1000 asks for alpha, with colour and scaling mode 0 (mode + 100 grayscale + 1000 alpha).
    plan.flags = 1000;
    plan.frames = 4;
    // Frame 0 needs no request; the seek test relies on keys at 0 and 2 alone.
    plan.keyFrames = {2};
    plan.rate = 400;
    // One mono track at 8000 Hz, level 10, with a single 440 Hz tone of amplitude 3000.
    plan.tracks = {{8000, 1, 10, {{440, 3000}}}};
    return plan;
}

class SmallFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test writes the file anew in its own scratch directory, and keeps the bytes so
        // every fault starts from the undamaged file.
        writeClip(smallSpec(), dir.path("small.tav"));
        original = qel::test::readBytes(dir.path("small.tav"));
        // The fixed offsets below reach past byte 56, so a shorter file could not hold what they
        // assume.
        ASSERT_GT(original.size(), 100u);
    }

public:
    // With one track: tables A, B, C at 44, 48, 52, the index at 56.
    static constexpr size_t kTableA = 44, kTableB = 48, kIndex = 56;
    // The index holds one word per frame: a record offset whose low two bits carry flags, so they
    // are masked off. Bit 0 marks a key frame, as the first key fault shows. For frame 2 the word
    // at 56 + 8 = 64 is read.
    size_t record(const Bytes &b, uint32_t f) const { return word(b, kIndex + 4 * f) & ~3u; }

protected:
    // Writes to a second path so the fixture's original file stays untouched, and asks for pixels
    // so the picture conversion also runs on damaged data.
    DecodedFile decodeCopy(const Bytes &bytes) {
        const std::string path = dir.path("copy.tav");
        writeFresh(path, bytes);
        return decodeFile(path, TAVIDEC_PIXELS);
    }

    qel::test::ScratchDir dir;
    Bytes original;
};

// One damaged variant: a label for the trace, the change made to a copy of the bytes (the fixture
// passed in to find records), and a piece of the expected message.
struct Fault {
    const char *what;
    std::function<void(Bytes &, const SmallFile &)> damage;
    const char *message;  // a part of the message
};

TEST_F(SmallFile, DecodesWhole) {
    const DecodedFile file = decodeCopy(original);
    EXPECT_EQ(file.error, "");
    EXPECT_EQ(file.frames.size(), 4u);
    ASSERT_EQ(file.audio.size(), 1u);
    // Samples are two bytes each, so the decoded count must cover exactly the bytes the track
    // table declares.
    EXPECT_EQ(file.audio[0].size() * 2, file.tracks[0].declaredBytes);
}

TEST_F(SmallFile, EachFaultIsNamed) {
    // header builds a fault that overwrites one word at a fixed offset; recordWord overwrites a
    // word inside a frame's record, found through the damaged copy's index.
    const auto header = [](size_t at, uint32_t value) {
        return [=](Bytes &b, const SmallFile &) { setWord(b, at, value); };
    };
    const auto recordWord = [](uint32_t frame, size_t offset, uint32_t value) {
        return
            [=](Bytes &b, const SmallFile &f) { setWord(b, f.record(b, frame) + offset, value); };
    };
    const Fault faults[] = {
        {"magic", header(0, 0x69584154), "not a Tavi file"},
        {"older version", header(0, 0x68564154), "version 'h'"},
        {"header cut", [](Bytes &b, const SmallFile &) { b.resize(40); },
         "shorter than a Tavi header"},
        {"no width", header(20, 0), "has no pixels"},
        {"huge picture", header(24, 60000), "larger than this decoder takes"},
        {"rate", header(32, 0), "frame rate 25/0"},
        {"flags", header(36, 0x100001), "video flags 0x00100001 hold unknown bits"},
        {"scaling mode", header(36, 0x60100000), "scaling mode 6"},
        {"frames present", header(8, 5), "5 frames present but only 4 declared"},
        {"tracks", header(40, 0x10000000), "run past the end of the file"},
        {"file cut", [](Bytes &b, const SmallFile &) { b.erase(b.end() - 4, b.end()); },
         "the file is truncated"},
        {"size field", [](Bytes &b, const SmallFile &) { setWord(b, 4, word(b, 4) - 8); },
         "past the"},
        {"track format", header(kTableB, 0x0000AC44), "track table B, track 0"},
        {"first record",
         [](Bytes &b, const SmallFile &) { setWord(b, kIndex, word(b, kIndex) + 4); },
         "not right behind the index"},
        {"first key",
         [](Bytes &b, const SmallFile &) { setWord(b, kIndex, word(b, kIndex) & ~1u); },
         "frame 0 is not a key frame"},
        {"alignment",
         [](Bytes &b, const SmallFile &) { setWord(b, kIndex + 8, word(b, kIndex + 8) | 2); },
         "frame index entry 2: offset"},
        {"order",
         [](Bytes &b, const SmallFile &) { setWord(b, kIndex + 8, word(b, kIndex + 4) | 1); },
         "frame 1's record ends at"},
        {"largest frame", header(12, 8), "larger than the header's largest frame (8)"},
        {"stale entry", header(8, 2), "frame index entry 3: holds"},
        {"packet size", recordWord(1, 0, 6), "frame 1: audio track 0: packet size 6"},
        {"packet length", recordWord(1, 0, 4000), "frame 1: audio track 0: packet of 4000 bytes"},
        {"decoded bytes",
         [](Bytes &b, const SmallFile &f) {
             // This applies only when frame 0 carries an audio packet (a nonzero first word). The
             // word after the packet size becomes table A's word plus 2.
             if (word(b, f.record(b, 0)) != 0) setWord(b, f.record(b, 0) + 4, word(b, kTableA) + 2);
         },
         "more than the track table's largest packet"},
        {"audio blocks",
         [](Bytes &b, const SmallFile &f) {
             // The record starts with the packet size; the bytes from start + 8 up to the packet's
             // end at start + 4 + size become 0xFF, and the first two words are kept.
             const size_t start = f.record(b, 0);
             std::fill(b.begin() + start + 8, b.begin() + start + 4 + word(b, start), 0xFF);
         },
         "frame 0: audio track 0: the packet's"},
        {"alpha size",
         [](Bytes &b, const SmallFile &f) {
             // Skips frame 3's packet (its size word plus four) to reach the word the message
             // names as the alpha plane's size, and sets that word to 2.
             setWord(b, f.record(b, 3) + word(b, f.record(b, 3)) + 4, 2);
         },
         "frame 3: alpha plane size field 2"},
    };
    // Each fault starts from a fresh copy of the original, so no damage carries into the next
    // fault.
    for (const Fault &fault : faults) {
        SCOPED_TRACE(fault.what);
        Bytes bytes = original;
        fault.damage(bytes, *this);
        const DecodedFile file = decodeCopy(bytes);
        // Only a piece of the message has to match; the full message is printed on failure.
        EXPECT_NE(file.error.find(fault.message), std::string::npos) << file.error;
    }
}

// A damaged plane fails its frame; the next frame, which refers to it,
// fails for want of its reference; the key frame after that decodes again.
TEST_F(SmallFile, DecodingResumesAtTheNextKeyFrame) {
    Bytes bytes = original;
    // Frame 1's record runs up to frame 2's, because records lie in frame order, which the order
    // fault checks.
    const size_t start = record(bytes, 1), end = record(bytes, 2);
    // An empty packet is its four-byte size word alone; otherwise the packet's length is its size
    // plus the size word.
    const size_t packet = word(bytes, start) == 0 ? 4 : word(bytes, start) + 4;
    // The word after the packet is the alpha plane's size; y + 4 below skips that word as well, so
    // the fill starts right after the alpha data.
    const size_t y = start + packet + word(bytes, start + packet);  // behind the alpha plane
    // Overwrites the rest of frame 1's record with bytes that vary by position (i * 37 cut to 8
    // bits), leaving its audio and alpha intact.
    for (size_t i = y + 4; i < end; ++i) bytes[i] = static_cast<uint8_t>(i * 37);
    const std::string path = dir.path("damaged.tav");
    writeFresh(path, bytes);

    TaviDecoder *decoder = TaviDecOpen(path.c_str(), 0, nullptr, 0);
    ASSERT_NE(decoder, nullptr);
    TaviDecFrame frame;
    // Frame 0, a key frame, decodes; frame 1 then fails on its damaged plane.
    EXPECT_EQ(TaviDecNextFrame(decoder, &frame), 1);
    EXPECT_EQ(TaviDecNextFrame(decoder, &frame), -1);
    EXPECT_EQ(std::string(TaviDecError(decoder)).rfind("frame 1: ", 0), 0u)
        << TaviDecError(decoder);
    // The call after a failure returns key frame 2, so decoding goes on from there.
    EXPECT_EQ(TaviDecNextFrame(decoder, &frame), 1) << TaviDecError(decoder);
    EXPECT_EQ(frame.frame, 2u);
    EXPECT_EQ(frame.key, 1u);
    TaviDecClose(decoder);
}

TEST_F(SmallFile, SeekingGoesToTheKeyFrameAtOrBeforeAndCallsOutOfRangeFail) {
    const std::string path = dir.path("small.tav");
    TaviDecoder *decoder = TaviDecOpen(path.c_str(), 0, nullptr, 0);
    ASSERT_NE(decoder, nullptr);
    // Seeking returns the key frame at or before the target: 1 falls back to 0, 3 falls back to 2,
    // and a key frame maps to itself.
    EXPECT_EQ(TaviDecSeekKey(decoder, 1), 0);
    EXPECT_EQ(TaviDecSeekKey(decoder, 3), 2);
    EXPECT_EQ(TaviDecSeekKey(decoder, 2), 2);
    TaviDecFrame frame;
    ASSERT_EQ(TaviDecNextFrame(decoder, &frame), 1);
    EXPECT_EQ(frame.frame, 2u);
    ASSERT_EQ(TaviDecNextFrame(decoder, &frame), 1);
    EXPECT_EQ(frame.frame, 3u);
    // 0 marks the end after frame 3, the last of the four frames.
    EXPECT_EQ(TaviDecNextFrame(decoder, &frame), 0);
    // Frame 4 is one past the last frame, so the call fails with -1 and sets a message.
    EXPECT_EQ(TaviDecSeekKey(decoder, 4), -1);
    EXPECT_NE(std::string(TaviDecError(decoder)).find("frame 4 is not in the file"),
              std::string::npos);
    // A call without room is refused and spoils nothing.
    int16_t samples[16];
    // A request for zero samples fails, yet the next call on the same track still returns a full
    // 16 samples.
    EXPECT_EQ(TaviDecAudio(decoder, 0, samples, 0), -1);
    EXPECT_EQ(TaviDecAudio(decoder, 0, samples, 16), 16);
    // The file has only one track, so track 1 does not exist.
    EXPECT_EQ(TaviDecAudio(decoder, 1, samples, 16), -1);
    EXPECT_NE(std::string(TaviDecError(decoder)).find("audio track 1 is not in the file"),
              std::string::npos);
    TaviDecClose(decoder);
}

TEST(DecoderOpen, MissingFilesAndNullArgumentsAreRefused) {
    char error[64];
    EXPECT_EQ(TaviDecOpen("/nonexistent/clip.tav", 0, error, sizeof error), nullptr);
    // The failure text is copied into the caller's buffer.
    EXPECT_STREQ(error, "cannot open /nonexistent/clip.tav");
    EXPECT_EQ(TaviDecOpen(nullptr, 0, error, 8), nullptr);
    // With room for 8 bytes, the message keeps 7 characters and the terminator.
    EXPECT_EQ(std::strlen(error), 7u);  // cut to the buffer
    TaviDecFrame frame;
    // Each call shown returns its failure value on a null decoder, and closing null returns
    // without harm.
    EXPECT_EQ(TaviDecNextFrame(nullptr, &frame), -1);
    EXPECT_EQ(TaviDecAudio(nullptr, 0, nullptr, 0), -1);
    EXPECT_EQ(TaviDecGetInfo(nullptr, nullptr), 0);
    TaviDecClose(nullptr);
}

// Mutations of three small files (the one above, a grayscale one and a
// scaled one with two tracks): bits flipped, the file cut short, 32-bit
// fields swapped or set to extreme values. Every result either decodes or
// carries a message.
TEST(DecoderMutations, MutatedFilesDecodeOrFailCleanly) {
    qel::test::ScratchDir dir;
    std::vector<Bytes> seeds;
    // Writes a clip through the encoder and keeps its bytes; one path is reused because only the
    // bytes are kept.
    const auto seed = [&](ClipSpec plan) {
        writeClip(plan, dir.path("seed.tav"));
        seeds.push_back(qel::test::readBytes(dir.path("seed.tav")));
    };
    ClipSpec plan = smallSpec();
    seed(plan);
    // The second seed is grayscale, with no alpha and no tracks.
    plan.flags = 100;
    plan.tracks.clear();
    seed(plan);
    // The third seed uses scaling mode 4 at width 34, with a stereo track and a second mono track.
    plan.flags = 4;
    plan.width = 34;
    plan.tracks = {{8000, 2, 20, {{440, 3000}}}, {11025, 1, 0, {{660, 3000}}}};
    seed(plan);

    // A fixed seed makes every run produce the same mutants, so a failure can be reproduced.
    std::mt19937 random(2024);
    const std::string path = dir.path("mutant.tav");
    // Boundary values: zero, small counts, the edges of the sign bit and values near the 32-bit
    // maximum, whose sums with offsets overflow.
    const uint32_t extremes[] = {0, 1, 3, 4, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFC, 0xFFFFFFFF};
    uint32_t decoded = 0, refused = 0;
    for (const Bytes &original : seeds) {
        // The word count is rounded down, so swaps and set values touch only whole four-aligned
        // words inside the file.
        const size_t words = original.size() / 4;
        // There are 1200 mutants per seed, cycling through four kinds by i % 4.
        for (int i = 0; i < 1200; ++i) {
            Bytes b = original;
            switch (i % 4) {
                case 0:  // flip bits
                    // Flips one to three bits; k runs from 0 to i % 3.
                    for (int k = 0; k <= i % 3; ++k) b[random() % b.size()] ^= 1 << (random() % 8);
                    break;
                case 1:  // cut short
                    // Cuts the file to a length below the original's, possibly zero.
                    b.resize(random() % b.size());
                    break;
                case 2: {  // swap two fields
                    const size_t x = random() % words, y = random() % words;
                    const uint32_t vx = word(b, 4 * x);
                    setWord(b, 4 * x, word(b, 4 * y));
                    setWord(b, 4 * y, vx);
                    break;
                }
                default:  // a field set to an extreme value, in the first 256 bytes mostly
                    setWord(b, 4 * (random() % std::min<size_t>(words, i % 8 ? 64 : words)),
                            extremes[random() % std::size(extremes)]);
                    break;
            }
            writeFresh(path, b);
            const DecodedFile file = decodeFile(path, TAVIDEC_PIXELS);
            // Either outcome passes; only a crash or a sanitizer report fails a mutant.
            if (file.error.empty()) {
                ++decoded;
            } else {
                ++refused;
            }
        }
    }
    std::printf("%u mutated files decoded, %u refused\n", decoded, refused);
    // At least one mutant must be refused, or the mutations never reached a checked field.
    EXPECT_GT(refused, 0u);
}

}  // namespace
}  // namespace decoder_test
