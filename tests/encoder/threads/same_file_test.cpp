// The encoder's file does not depend on how many threads code it: every
// thread count, a count changed between frames and two sessions coding at
// the same time on two threads give the same bytes, and those bytes are the
// ones the first working encoder (one thread, no SIMD kernels) wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "encode_clip.h"
#include "support/scratch_dir.h"
#include "tavimake.h"

namespace threads_test {
namespace {

struct Expected {
    ClipCase clip;
    uint64_t firstVersion;  // fingerprint of the first working encoder's file
};

// name, width, height, flags, audio, frames, preview frames, bytes per frame
const Expected kCases[] = {
    {{"colour_audio", 96, 64, 0, true, 14, 4, 1500}, 0xb7b95664dc10a7cdull},
    {{"gray_alpha", 80, 56, 1100, false, 12, 4, 1200}, 0x6d62c038fed36468ull},
    {{"alpha_odd_size", 72, 40, 1000, false, 10, 2, 900}, 0xcf23eeffedb7b935ull},
    {{"scaled", 160, 96, 4, false, 10, 8, 800}, 0x0eb8febe936e8efaull},
    {{"tiny_budget", 96, 64, 0, false, 12, 4, 20}, 0x3a55d836b8e49a02ull},
    {{"huge_budget", 96, 64, 0, false, 10, 4, 2000000}, 0x95a2c2dbb653f90dull},
};

class SameFile : public ::testing::TestWithParam<Expected> {};

TEST_P(SameFile, ForEveryThreadCountAndAsTheFirstVersion) {
    const ClipCase &c = GetParam().clip;
    qel::test::ScratchDir dir;
    const std::vector<uint8_t> one = encodeClip(c, dir.path("1.tav"), 1);
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(GetParam().firstVersion, fingerprint(one)) << std::hex << fingerprint(one);
    for (uint32_t threads : {2u, 4u, 0u}) {
        const std::vector<uint8_t> many = encodeClip(c, dir.path("n.tav"), threads);
        EXPECT_TRUE(one == many) << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, SameFile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Expected> &info) {
                             return std::string(info.param.clip.name);
                         });

TEST(Threads, CountChangedBetweenFramesKeepsTheFile) {
    const ClipCase &c = kCases[0].clip;
    qel::test::ScratchDir dir;
    const std::vector<uint8_t> one = encodeClip(c, dir.path("1.tav"), 1);
    const std::vector<uint8_t> changing = encodeClip(c, dir.path("c.tav"), 3, [](uint32_t f) {
        return f == 5 ? 1 : f == 7 ? 2 : f == 9 ? 0 : -1;
    });
    EXPECT_TRUE(one == changing);
}

TEST(Threads, TwoSessionsOnTwoThreads) {
    qel::test::ScratchDir dir;
    const std::vector<uint8_t> first = encodeClip(kCases[0].clip, dir.path("a1.tav"), 1);
    const std::vector<uint8_t> second = encodeClip(kCases[1].clip, dir.path("b1.tav"), 1);
    std::vector<uint8_t> firstThreaded, secondThreaded;
    std::thread a([&] { firstThreaded = encodeClip(kCases[0].clip, dir.path("a.tav"), 2); });
    std::thread b([&] { secondThreaded = encodeClip(kCases[1].clip, dir.path("b.tav"), 3); });
    a.join();
    b.join();
    EXPECT_TRUE(first == firstThreaded);
    EXPECT_TRUE(second == secondThreaded);
}

TEST(Threads, SetThreadsAnswersTheCountInEffect) {
    EXPECT_EQ(0u, TaviMakeSetThreads(nullptr, 2));
    qel::test::ScratchDir dir;
    TaviMakeSession *s = TaviMake(dir.path("t.tav").c_str(), 64, 16, 16, 1, 1, 0, 25, 1, 0,
                                  nullptr, 2, nullptr);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(3u, TaviMakeSetThreads(s, 3));
    EXPECT_EQ(64u, TaviMakeSetThreads(s, 1000));
    setenv("TAVI_THREADS", "5", 1);
    EXPECT_EQ(5u, TaviMakeSetThreads(s, 0));
    setenv("TAVI_THREADS", "none", 1);  // not a count: every core
    EXPECT_EQ(std::max(1u, std::min(64u, std::thread::hardware_concurrency())),
              TaviMakeSetThreads(s, 0));
    unsetenv("TAVI_THREADS");
    EXPECT_GT(TaviMakeClose(s, 1) + 1, 0u);
}

}  // namespace
}  // namespace threads_test
