// Fractions, frame times and elapsed times.
#include <gtest/gtest.h>

#include "qelutil_utilities.h"

namespace {

// Both numbers are divided in place by their greatest common divisor (12/18 gives 2/3). When
// either is zero, both stay as they are. For 4294967295/5 the divisor is 5, giving 858993459/1.
TEST(GCDNums, ReducesToLowestTermsAndLeavesZeroAlone) {
    struct Case {
        uint32_t n, d, expectedN, expectedD;
    };
    const Case cases[] = {
        {30000, 1001, 30000, 1001},
        {2997, 100, 2997, 100},
        {60, 2, 30, 1},
        {0, 5, 0, 5},
        {5, 0, 5, 0},
        {12, 18, 2, 3},
        {7, 7, 1, 1},
        {4294967295u, 5, 858993459, 1},
    };
    for (const Case &c : cases) {
        uint32_t n = c.n, d = c.d;
        GCDNums(&n, &d);
        EXPECT_EQ(n, c.expectedN) << c.n << '/' << c.d;
        EXPECT_EQ(d, c.expectedD) << c.n << '/' << c.d;
    }
}

// A positive rate gives 100000 / rate truncated (15 gives 6666) but never less than 5, so 50000
// and 200000 both give 5; zero stays 0. A negative value is a time: a magnitude up to 1500 is
// multiplied by 100 (-40 gives 4000), a larger one is used as is (-1501 gives 1501), and INT32_MIN
// saturates to INT32_MAX.
TEST(MakeFrameRate, SettingsBecomeFrameTimes) {
    const std::pair<int32_t, int32_t> cases[] = {
        {15, 6666},
        {30, 3333},
        {-40, 4000},
        {-1500, 150000},
        {-1501, 1501},
        {50000, 5},
        {0, 0},
        {1, 100000},
        {-1, 100},
        {-100000, 100000},
        {200000, 5},  // faster than 100000 per second is still the fastest rate, not "unset"
        {INT32_MIN, INT32_MAX},
    };
    for (const auto &[rate, frameTime] : cases) EXPECT_EQ(MakeFrameRate(rate), frameTime) << rate;
}

// At most two units, each truncated. Below 1000 ms the text is in milliseconds, below a minute in
// seconds alone, below an hour in minutes and seconds, otherwise in hours and minutes; a count of
// 1 takes the singular. The function returns its buffer, and the N variant returns nullptr when
// the text and its terminator do not fit.
TEST(GetElapsedTime, TwoUnitsAtMostTruncated) {
    const std::pair<uint32_t, const char *> cases[] = {
        {0, "0 milliseconds"},
        {1, "1 millisecond"},
        {999, "999 milliseconds"},
        {1000, "1 second"},
        {1999, "1 second"},
        {59999, "59 seconds"},
        {60000, "1 minute 0 seconds"},
        {61000, "1 minute 1 second"},
        {121000, "2 minutes 1 second"},
        {3599999, "59 minutes 59 seconds"},
        {3600000, "1 hour 0 minutes"},
        {7260000, "2 hours 1 minute"},
        {4294967295u, "1193 hours 2 minutes"},
    };
    for (const auto &[ms, text] : cases) {
        char out[32];
        EXPECT_EQ(GetElapsedTime(out, ms), out);
        EXPECT_STREQ(out, text) << ms;
    }
    char small[8];
    EXPECT_EQ(GetElapsedTimeN(small, sizeof small, 1000), nullptr);  // "1 second" needs 9
    char exact[9];
    EXPECT_EQ(GetElapsedTimeN(exact, sizeof exact, 1000), exact);
}

}  // namespace
