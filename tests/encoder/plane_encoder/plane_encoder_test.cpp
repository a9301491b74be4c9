// The plane encoder over whole frames: what it writes decodes to exactly its
// reconstruction, for every plane set and frame kind; its phases, budget
// and failure.
#include "video/plane_encoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "frame_session.h"
#include "tavimake.h"

namespace plane_encoder_test {
namespace {

struct Shape {
    const char *what;
    uint32_t width, height, flags;
};

// Y sizes 56x40 and 40x24 are not multiples of 16, nor are their chroma
// sizes (32x24 and 24x16).
constexpr Shape kShapes[] = {
    {"colour", 56, 40, 0},
    {"grayscale", 40, 24, TAVI_FLAG_GRAYSCALE},
    {"colour and alpha", 40, 24, TAVI_FLAG_ALPHA},
    {"grayscale and alpha", 56, 40, TAVI_FLAG_GRAYSCALE | TAVI_FLAG_ALPHA},
    {"odd picture size", 37, 21, 0},
};

TEST(PlaneEncoder, FramesDecodeToExactlyTheReconstruction) {
    for (const Shape &shape : kShapes) {
        SCOPED_TRACE(shape.what);
        FrameSession f(shape.width, shape.height, shape.flags);
        std::vector<uint8_t> previous[4];
        // A key frame, two frames that refer to it, and a key frame again;
        // budgets tight and generous.
        const std::pair<bool, uint32_t> frames[] = {
            {true, 900}, {false, 150}, {false, 2500}, {true, 300}};
        for (int t = 0; t < 4; ++t) {
            const auto [key, budget] = frames[t];
            SCOPED_TRACE(t);
            f.putFrame(t, key);
            const uint32_t reconIndex = f.session().reconIndex;
            const FrameSession::Result r = f.encode(budget);
            ASSERT_EQ(r.ok, 1u);
            EXPECT_EQ(f.session().reconIndex, reconIndex ^ 1);
            expectDecodesToReconstruction(f, r, key, previous);
        }
    }
}

// Over budgets from nothing to far above need (the last one, all bits set,
// as a host's "no limit" peak may bring it): every frame codes and decodes,
// the error falls as the budget grows and vanishes once every block can
// take its exact coding. What the allocation guarantees about the rate is
// checked on the estimates (allocation tests): the bytes written follow the
// cost model, which may be off either way.
TEST(PlaneEncoder, ErrorFallsAsTheBudgetGrows) {
    for (const bool key : {true, false}) {
        SCOPED_TRACE(key ? "key frame" : "frame after a key frame");
        uint64_t previousError = UINT64_MAX;
        for (uint32_t budget :
             {0u, 100u, 200u, 400u, 800u, 1600u, 3200u, 6400u, 12800u, 100000u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(budget);
            FrameSession f(88, 64, TAVI_FLAG_ALPHA);
            std::vector<uint8_t> previous[4];
            if (!key) {
                f.putFrame(0, true);
                const FrameSession::Result first = f.encode(3000);
                ASSERT_EQ(first.ok, 1u);
                expectDecodesToReconstruction(f, first, true, previous);
            }
            f.putFrame(1, key);
            const FrameSession::Result r = f.encode(budget);
            ASSERT_EQ(r.ok, 1u);
            expectDecodesToReconstruction(f, r, key, previous);
            const uint64_t error = uint64_t{r.errors[0]} + r.errors[1] + r.errors[2] + r.errors[3];
            EXPECT_LE(error, previousError);
            if (budget >= 100000) {
                EXPECT_EQ(error, 0u);
            }
            previousError = error;
        }
    }
}

TEST(PlaneEncoder, NoiseAtAnUnlimitedBudgetIsCodedExactly) {
    FrameSession f(64, 48, TAVI_FLAG_ALPHA);
    std::mt19937 rng(17);
    std::vector<uint8_t> previous[4];
    for (int t = 0; t < 2; ++t) {
        for (int plane = 0; plane < 4; ++plane) {
            uint8_t *source = f.source(plane);
            for (size_t i = 0; i < size_t{f.planeWidth(plane)} * f.planeHeight(plane); ++i)
                source[i] = static_cast<uint8_t>(rng());
        }
        f.session().queueKey[0] = t == 0;
        const FrameSession::Result r = f.encode(0xFFFFFFFF);
        ASSERT_EQ(r.ok, 1u);
        expectDecodesToReconstruction(f, r, t == 0, previous);
        EXPECT_EQ(uint64_t{r.errors[0]} + r.errors[1] + r.errors[2] + r.errors[3], 0u);
    }
}

TEST(PlaneEncoder, ReportsEachPhaseAndCompletesWhenCancelled) {
    FrameSession f(32, 32, TAVI_FLAG_ALPHA);
    f.answer = 1;  // the host asks to stop
    f.putFrame(0, true);
    ASSERT_EQ(f.encode(500).ok, 1u);
    const std::vector<std::string> expected = {"Compressing Y plane",
                                               "Compressing Cr plane",
                                               "Compressing Cb plane",
                                               "Compressing alpha plane",
                                               "Compressing Y high-plane",
                                               "Compressing Cr high-plane",
                                               "Compressing alpha high-plane",
                                               "Allocating bandwidth",
                                               "Merging multi-resolution planes",
                                               "Encoding Y plane",
                                               "Encoding Cr plane",
                                               "Encoding Cb plane",
                                               "Encoding alpha plane"};
    std::vector<std::string> texts;
    for (const Status &s : f.statuses) {
        texts.push_back(s.text);
        EXPECT_EQ(s.frame, -1);
    }
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(f.session().cancelFlag, 1u);

    FrameSession gray(32, 32, TAVI_FLAG_GRAYSCALE);
    gray.putFrame(0, true);
    ASSERT_EQ(gray.encode(500).ok, 1u);
    texts.clear();
    for (const Status &s : gray.statuses) texts.push_back(s.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Compressing Y plane", "Compressing Y high-plane", "Allocating bandwidth",
                         "Merging multi-resolution planes", "Encoding Y plane"}));
}

TEST(PlaneEncoder, WorkingMemoryThatCannotBeHadChangesNothing) {
    FrameSession f(32, 32, 0);
    TaviMakeSession &s = f.session();
    // Records for a 65536 x 65536 plane do not fit one block.
    s.yWidth = s.yHeight = 65536;
    s.reconIndex = 1;
    const TaviMakeSession before = s;
    uint32_t sizes[4] = {9, 9, 9, 9}, errors[4] = {9, 9, 9, 9};
    EXPECT_EQ(tavi::video::planeEncode(s, 0, 1000, 0, sizes, errors), 0u);
    EXPECT_EQ(std::memcmp(&before, &s, sizeof s), 0);
    EXPECT_TRUE(f.statuses.empty());
}

TEST(PlaneEncoder, OutputDependsOnlyOnTheInput) {
    // Two sessions at different addresses code the same frames to the same bytes.
    FrameSession a(40, 24, 0), b(40, 24, 0);
    for (int t = 0; t < 2; ++t) {
        a.putFrame(t, t == 0);
        b.putFrame(t, t == 0);
        const FrameSession::Result ra = a.encode(400), rb = b.encode(400);
        ASSERT_EQ(ra.ok, 1u);
        ASSERT_EQ(rb.ok, 1u);
        for (int plane = 0; plane < 3; ++plane) {
            ASSERT_EQ(ra.sizes[plane], rb.sizes[plane]);
            EXPECT_EQ(std::memcmp(a.out(plane), b.out(plane), ra.sizes[plane]), 0);
        }
        EXPECT_EQ(std::memcmp(a.session().planeStats, b.session().planeStats,
                              sizeof a.session().planeStats),
                  0);
    }
}

}  // namespace
}  // namespace plane_encoder_test
