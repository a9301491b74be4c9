// The intake on a session opened by TaviMake: the planes land in the
// session's own block at its stored sizes, and the countdown starts from the
// key interval TaviMake set.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/scratch_dir.h"
#include "tavimake.h"

namespace {

TEST(SessionIntake, AScaledOddSizedPictureFillsTheQueueSlots) {
    qel::test::ScratchDir scratch;
    const std::string name = scratch.path("intake.tavi");
    // 21 x 13 at mode 4 is stored as 10 x 6: planes 16 x 8, chroma 8 x 8.
    TaviMakeSession *session =
        TaviMake(name.c_str(), 21 * 4, 21, 13, 10, 3, 4, 25, 1, 0, nullptr, 64, nullptr);
    ASSERT_NE(session, nullptr);
    ASSERT_EQ(session->yWidth, 16u);
    ASSERT_EQ(session->yHeight, 8u);
    ASSERT_EQ(session->cHeight, 8u);

    std::vector<uint8_t> white(21 * 13 * 4, 255);
    for (uint32_t f = 0; f < 3; ++f) TaviMakePutVideo(session, 500, 900, 0, 0, 2, white.data());
    EXPECT_EQ(session->queuedCount, 3u);
    EXPECT_EQ(std::vector<uint32_t>(session->queueKey, session->queueKey + 3),
              (std::vector<uint32_t>{1, 0, 1}));
    EXPECT_EQ(session->keyCountdown, 3);
    EXPECT_EQ(session->rateCursor, session->queueRate + 3);
    for (uint32_t slot = 0; slot < 3; ++slot) {
        const uint8_t *y = session->yQueue[slot];
        const uint8_t *cr = session->crQueue[slot];
        EXPECT_TRUE(std::all_of(y, y + 16 * 8, [](uint8_t v) { return v == 234; })) << slot;
        EXPECT_TRUE(std::all_of(cr, cr + 8 * 8, [](uint8_t v) { return v == 128; })) << slot;
        EXPECT_EQ(session->alphaQueue[slot][16 * 8 - 1], 255) << slot;
    }
    TaviMakeClose(session, 1);
}

}  // namespace
