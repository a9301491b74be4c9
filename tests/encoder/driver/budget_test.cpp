// What a pass charges and carries: the carry stays within the rates of the
// pass (also with targets near the 32-bit limit), and the first frame's
// audio lead is written without being charged.
#include <gtest/gtest.h>

#include <cstring>

#include "container/layout_reader.h"
#include "driver_fixture.h"
#include "support/scratch_dir.h"

namespace tavi::driver_test {
namespace {

using qel::test::ScratchDir;

TEST(BudgetCarry, StaysWithinTheRatesOfEachPass) {
    struct Case {
        const char *what;
        uint32_t rate, peak;
        int32_t settlesAt;  // the carry after the last pass
    } cases[] = {
        {"every frame overspends", 1, 1, -2},
        {"every frame saves", 100000, 60, 200000},
        {"targets near the 32-bit limit", 0xFFFFFFFF, 60, INT32_MAX},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        SessionArgs a;
        a.totalFrames = 8;
        a.previewFrames = 2;
        DriverSession s(dir.path("carry.tav"), a);
        const int64_t sumRate = 2 * int64_t{c.rate};  // two frames queued at every pass
        for (int f = 0; f < 8; f++) {
            s.put(c.rate, c.peak);
            EXPECT_LE(s->budgetCarry, sumRate) << f;
            EXPECT_GE(s->budgetCarry, -sumRate) << f;
        }
        EXPECT_EQ(s->framesWritten, 8u);
        EXPECT_EQ(s->budgetCarry, c.settlesAt);
    }
}

uint32_t get32(const std::vector<uint8_t> &bytes, uint32_t at) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

TEST(BudgetCarry, TheFirstFrameCarriesTheAudioLeadWithoutBeingChargedForIt) {
    ScratchDir dir;
    SessionArgs a;
    a.totalFrames = 50;  // two seconds
    a.previewFrames = 2;
    a.tracks = {toneTrack(1, 22050, 1)};
    const std::string out = dir.path("lead.tav");
    DriverSession s(out, a);
    const uint32_t rate = 20000, peak = 1500;
    s.put(rate, peak);
    s.put(rate, peak);  // the first pass writes frame 0 and flushes the header
    ASSERT_EQ(s->framesWritten, 1u);
    const int32_t carryAfterFirst = s->budgetCarry;
    s.put(rate, peak);
    ASSERT_EQ(s->framesWritten, 2u);
    const int32_t carryAfterSecond = s->budgetCarry;
    EXPECT_GT(s.close(), 0u);

    container::Layout layout;
    ASSERT_EQ(container::readLayoutFile(out.c_str(), layout), container::LayoutError::None);
    const std::vector<uint8_t> bytes = qel::test::readBytes(out);
    const uint32_t start0 = container::entryOffset(layout.index[0]);
    const uint32_t packet0 = 4 + get32(bytes, start0);
    EXPECT_GE(get32(bytes, start0 + 4), 22050u * 2 * 3 / 4) << "0.75 s of audio in frame 0";
    // Frame 0 is charged for its picture only; frame 1 for its whole record.
    EXPECT_EQ(carryAfterFirst, static_cast<int32_t>(rate - (layout.recordBytes(0) - packet0)));
    EXPECT_EQ(carryAfterSecond,
              carryAfterFirst + static_cast<int32_t>(rate - layout.recordBytes(1)));
}

}  // namespace
}  // namespace tavi::driver_test
