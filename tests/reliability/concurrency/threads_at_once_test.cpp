// Work that shares process-wide tables in the original design runs on two
// threads at once and gives exactly what it gives one job after the other:
// two encoding sessions (the allocator's reservation table, the plane
// encoder's blocks), two mixes, and two Huffman coders building 16-bit trees
// (their work arrays).
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "qelfile.h"
#include "qelutil_huffman.h"
#include "small_clip.h"
#include "support/scratch_dir.h"
#include "tavimake.h"

namespace reliability {
namespace {

using qel::test::readBytes;
using qel::test::ScratchDir;
using Job = std::function<std::vector<uint8_t>(int round)>;

// Runs both jobs alone, then `rounds` times both at once, and expects the
// same bytes every time.
void expectSameAtOnce(const Job &first, const Job &second, int rounds) {
    const std::vector<uint8_t> alone[2] = {first(-1), second(-1)};
    ASSERT_FALSE(alone[0].empty());
    ASSERT_FALSE(alone[1].empty());
    for (int round = 0; round < rounds; round++) {
        std::vector<uint8_t> together[2];
        std::thread other([&] { together[1] = second(round); });
        together[0] = first(round);
        other.join();
        EXPECT_TRUE(together[0] == alone[0]) << "first job, round " << round;
        EXPECT_TRUE(together[1] == alone[1]) << "second job, round " << round;
    }
}

TEST(ThreadsAtOnce, TwoSessionsEncodeAsTheyDoOneAfterTheOther) {
    ScratchDir dir;
    ClipSpec colour;
    ClipSpec grayAlpha;
    grayAlpha.width = 40;
    grayAlpha.height = 56;
    grayAlpha.flags = 1100;
    grayAlpha.seed = 13;
    grayAlpha.previewFrames = 5;
    auto encoder = [&](const ClipSpec &clip, const std::string &name) {
        return [&, name](int round) {
            const std::string path = dir.path(name + std::to_string(round) + ".tav");
            EXPECT_GT(encodeClip(clip, path).size, 0u);
            return readBytes(path);
        };
    };
    expectSameAtOnce(encoder(colour, "colour"), encoder(grayAlpha, "gray"), 3);
}

TEST(ThreadsAtOnce, TwoMixesWriteWhatTheyWriteOneAfterTheOther) {
    ScratchDir dir;
    ClipSpec clip;
    const std::string inputs[2] = {dir.path("a.tav"), dir.path("b.tav")};
    ASSERT_GT(encodeClip(clip, inputs[0]).size, 0u);
    clip.seed = 3;
    clip.frames = 9;
    ASSERT_GT(encodeClip(clip, inputs[1]).size, 0u);
    auto mixer = [&](int which) {
        return [&, which](int round) {
            const std::string output =
                dir.path("mix" + std::to_string(which) + "-" + std::to_string(round) + ".tav");
            ToneState tone;
            TaviAudioParams track{7,        which ? 22050u : 11025u, 16, which ? 2u : 1u, 4, &tone,
                                  toneAudio};
            ErrorTexts texts;
            EXPECT_GT(TaviMix(inputs[which].c_str(), output.c_str(), 0, 0, 0, 1, &track,
                              ErrorTexts::callback),
                      0u);
            EXPECT_TRUE(texts.texts().empty());
            return readBytes(output);
        };
    };
    expectSameAtOnce(mixer(0), mixer(1), 3);
}

// A 16-bit tree and an 8-bit tree over `count` values drawn from `seed`,
// written with their codes to a file; the file's bytes.
std::vector<uint8_t> huffmanFile(const std::string &path, uint32_t seed, uint32_t count) {
    std::vector<uint32_t> values(count);
    uint32_t state = seed;
    for (uint32_t &v : values) {
        state = state * 1664525u + 1013904223u;
        // Many distinct values with a few frequent ones and repeats for the cache.
        v = (state >> 8) % 7 == 0 ? (state >> 20) : (state >> 16) % 97;
    }
    QELFileHandle *file = QELFileCreate(4096, path.c_str());
    EXPECT_NE(file, nullptr);
    if (!file) return {};
    for (const bool eightBit : {false, true}) {
        HuffTree *tree = HuffOpen(eightBit ? 1 : 0);
        HuffSetOutput(tree, file);
        HuffInitStats(tree);
        for (uint32_t v : values) HuffAddStat(tree, eightBit ? v & 255 : v);
        EXPECT_GT(HuffStartEncode(tree), 0);
        for (uint32_t v : values) HuffEncode(tree, eightBit ? v & 255 : v);
        HuffClose(tree);
    }
    QELFileClose(file);
    return readBytes(path);
}

TEST(ThreadsAtOnce, TwoHuffmanCodersBuildTheTreesTheyBuildOneAfterTheOther) {
    ScratchDir dir;
    auto coder = [&](uint32_t seed) {
        return [&, seed](int round) {
            const std::string path =
                dir.path("huff" + std::to_string(seed) + "-" + std::to_string(round));
            return huffmanFile(path, seed, 6000);
        };
    };
    expectSameAtOnce(coder(1), coder(2), 8);
}

}  // namespace
}  // namespace reliability
