// The switch readers: which '/' is the switch, what is read, what is left.
#include <gtest/gtest.h>

#include <string>

#include "qelutil_switches.h"

namespace {

// A string buffer with room to spare (ASan sees any write past it).
struct Line {
    explicit Line(const std::string &text) : bytes(text) { bytes.resize(text.size() + 1); }
    char *data() { return bytes.data(); }
    std::string text() const { return bytes.c_str(); }
    std::string bytes;
};

struct FlagCase {
    const char *input;
    char letter;
    int32_t found;
    const char *rest;
};

TEST(GetSwitch, FindsTheFirstCandidateWithTheFlagForm) {
    const FlagCase cases[] = {
        {"/l104 a.avi", 'L', 0, "/l104 a.avi"},  // a digit follows: not a flag
        {"x.tav /z", 'Z', 1, "x.tav "},
        {"/zoom", 'Z', 0, "/zoom"},
        {"C:/clips/a.tav /c", 'C', 1, "C:/clips/a.tav "},  // /cl and /a are passed over
        {"/P- rest", 'P', 1, "- rest"},                    // punctuation after it stays
        {"/p/q", 'P', 1, "/q"},
        {"/$ x", '$', 1, " x"},  // punctuation serves as a letter, compared as is
        {"/\xE9 x", '\xE9', 1, " x"},
        {"/x/X", 'X', 1, "/X"},  // the first match wins
        {"a/", 'A', 0, "a/"},    // a '/' at the end has no letter
        {"a/", '\0', 0, "a/"},
        {"", 'A', 0, ""},
    };
    for (const FlagCase &c : cases) {
        Line line(c.input);
        EXPECT_EQ(GetSwitch(line.data(), c.letter), c.found) << c.input;
        EXPECT_EQ(line.text(), c.rest) << c.input;
    }
}

struct NumberCase {
    const char *input;
    char letter;
    int32_t expected;
    const char *rest;
};

TEST(GetSwitchNum, ReadsSignedNumbersAndRemovesThem) {
    const NumberCase cases[] = {
        {"/l104 a.avi", 'L', 104, " a.avi"},  // the blank stays
        {"/V-5", 'V', -5, ""},
        {"/V-x", 'V', 77, "/V-x"},  // not a number: the default, string untouched
        {"/V", 'V', 77, "/V"},
        {"in.avi /d250000 /m3", 'D', 250000, "in.avi  /m3"},
        {"/n4294967297", 'N', 1, ""},  // digits beyond 32 bits wrap
        {"/n2147483648", 'N', INT32_MIN, ""},
        {"C:/clips/12.tav /c5", 'C', 5, "C:/clips/12.tav "},
        {"/x1/x2", 'X', 1, "/x2"},
        {"/x12abc", 'X', 12, "abc"},
    };
    for (const NumberCase &c : cases) {
        Line line(c.input);
        EXPECT_EQ(GetSwitchNum(line.data(), c.letter, 77), c.expected) << c.input;
        EXPECT_EQ(line.text(), c.rest) << c.input;
    }
}

struct TextCase {
    const char *input;
    char letter;
    int32_t found;
    const char *value;
    const char *rest;
};

TEST(GetSwitchStr, TakesPlainOrQuotedValues) {
    const TextCase cases[] = {
        {"/O\"my file.tav\" /P", 'O', 1, "my file.tav", " /P"},
        {"/Oout.tav/P", 'O', 1, "out.tav", "/P"},
        {"/O", 'O', 0, "default", "/O"},
        {"/O \"x\"", 'O', 0, "default", "/O \"x\""},  // a blank is no value
        {"/O\"unterminated name", 'O', 1, "unterminated name", ""},
        {"/O\"\" next", 'O', 1, "", " next"},
        {"/O//x y", 'O', 1, "/", "/x y"},  // the first byte belongs to the value, even '/'
        {"C:/Clips/a.tav", 'C', 1, "lips", "C:/a.tav"},  // slashes in names read as switches
        {"/o\xE9t\xE9 b", 'O', 1, "\xE9t\xE9", " b"},
    };
    for (const TextCase &c : cases) {
        Line line(c.input);
        char value[64] = "junk";
        EXPECT_EQ(GetSwitchStr(line.data(), c.letter, value, "default"), c.found) << c.input;
        EXPECT_STREQ(value, c.value) << c.input;
        EXPECT_EQ(line.text(), c.rest) << c.input;
    }
}

TEST(GetSwitchStr, BoundedVariantRefusesWhatDoesNotFit) {
    Line line("a /Olong-name.tav b");
    char value[8];
    EXPECT_EQ(GetSwitchStrN(line.data(), 'O', value, sizeof value, "x"), -1);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(line.text(), "a /Olong-name.tav b");  // still there for the caller

    char fits[14];
    EXPECT_EQ(GetSwitchStrN(line.data(), 'O', fits, sizeof fits, "x"), 1);
    EXPECT_STREQ(fits, "long-name.tav");

    EXPECT_EQ(GetSwitchStrN(line.data(), 'Q', value, sizeof value, "too long default"), -1);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(GetSwitchStrN(line.data(), 'Q', value, sizeof value, nullptr), 0);
    EXPECT_STREQ(value, "");
}

struct FractionCase {
    const char *input;
    int32_t numerator, denominator;
    const char *rest;
};

TEST(GetSwitchFractional, ReadsFractionsOrGivesTheDefaults) {
    const FractionCase cases[] = {
        {"/f29.97 x", 2997, 100, " x"}, {"/F30000;1001", 30000, 1001, ""},
        {"/f2.5;2", 5, 4, ""},          {"/f-1.5", -3, 2, ""},
        {"/f30;0", 30, 1, ""},          {"/f60/2", 60, 1, "/2"},
        {"/f3; x", 3, 1, " x"},  // the ';' is consumed
        {"/f.5", 3, 1, "/f.5"},  // write 0.5, not .5
        {"/f-.5", 3, 1, "/f-.5"},
    };
    for (const FractionCase &c : cases) {
        Line line(c.input);
        int32_t n = 0, d = 0;
        GetSwitchFractional(line.data(), 'F', &n, &d, 3, 1);
        EXPECT_EQ(n, c.numerator) << c.input;
        EXPECT_EQ(d, c.denominator) << c.input;
        EXPECT_EQ(line.text(), c.rest) << c.input;
    }
}

struct RationalCase {
    const char *text;
    int32_t numerator, denominator;
    size_t consumed;
};

TEST(Atofr, ReadsRationalNumbersInLowestTerms) {
    const RationalCase cases[] = {
        {"29.97", 2997, 100, 5},
        {"30000;1001", 30000, 1001, 10},
        {"2.5;2", 5, 4, 5},
        {"-1.5", -3, 2, 4},
        {"30;0", 30, 1, 4},
        {"60;2", 30, 1, 4},
        {"0.50", 1, 2, 4},
        {".5", 1, 2, 2},
        {"7;x", 7, 1, 2},
        {"abc", 0, 1, 0},
        {"", 0, 1, 0},
        {"-", 0, 1, 1},
        {"29.97;1.001", 29970, 1001, 11},
    };
    for (const RationalCase &c : cases) {
        int32_t n = -9, d = -9;
        const char *end = atofr(c.text, &n, &d);
        EXPECT_EQ(n, c.numerator) << c.text;
        EXPECT_EQ(d, c.denominator) << c.text;
        EXPECT_EQ(size_t(end - c.text), c.consumed) << c.text;
    }
}

TEST(Atofr, LargeQuotientsKeepTheirValueInsteadOfWrapping) {
    int32_t n, d;
    // 3000000.5 / 1.0000001: the cross products need more than 32 bits.
    atofr("3000000.5;1.0000001", &n, &d);
    ASSERT_GT(d, 0);
    EXPECT_NEAR(double(n) / d, 3000000.5 / 1.0000001, 0.5);
    // A quotient beyond the numerator's range saturates instead of turning negative.
    atofr("5000000;0.0001", &n, &d);
    EXPECT_GT(n, 0);
    EXPECT_EQ(d, 1);
}

}  // namespace
