// Tokens, trimming and numbers.
#include <gtest/gtest.h>

#include <string>

#include "qelutil_switches.h"

namespace {

// One input line, the token expected from it, and what the line should hold once the token is
// taken.
struct TokenCase {
    const char *input;
    const char *token;
    const char *rest;
};

// Runs each case through take(token, line) on copies, then compares both buffers as C strings, so
// it serves every function with that signature.
template <class Take>
void expectTokens(Take take, std::initializer_list<TokenCase> cases) {
    for (const TokenCase &c : cases) {
        std::string line(c.input);
        // One spare zero byte past the text, so a function that writes one byte beyond the input's
        // end still stays inside the buffer.
        line.resize(line.size() + 1);
        // Filled with 'j' rather than zeros, so the token compares equal only if take writes its
        // own terminator; being as long as the padded line, it holds any token the input can
        // yield.
        std::string token(line.size(), 'j');
        take(token.data(), line.data());
        EXPECT_STREQ(token.c_str(), c.token) << '[' << c.input << ']';
        EXPECT_STREQ(line.c_str(), c.rest) << '[' << c.input << ']';
    }
}

// Leading blanks are skipped, and a comma that follows blanks joins the token together with those
// blanks ("a , b" gives "a ,"). The rest keeps its trailing blanks ("second  "), and quotes get no
// special treatment, so a quoted name splits at its inner blank.
TEST(GetAndRemoveFirst, ACommaAfterBlanksJoinsTheToken) {
    expectTokens(GetAndRemoveFirst, {
                                        {"a , b", "a ,", "b"},
                                        {"a, b", "a,", "b"},
                                        {"a,b c", "a,b", "c"},
                                        {"x \t, ,y", "x \t,", ",y"},
                                        {"  first second  ", "first", "second  "},
                                        {"\"my clip.tav\" x", "\"my", "clip.tav\" x"},
                                        {"   ", "", ""},
                                        {"", "", ""},
                                    });
}

// Quoted variant: an enclosing pair of quotes is removed and the blanks inside it are trimmed ("\"
// padded \"" gives "padded"). An unterminated quote is kept in the token, and blanks are dropped
// from both ends of the rest. Unquoted tokens follow the comma rule of GetAndRemoveFirst.
TEST(GetAndRemoveFirstQuoted, TakesQuotedNamesWhole) {
    expectTokens(GetAndRemoveFirstQuoted,
                 {
                     {"\"my clip.tav\" other.tav", "my clip.tav", "other.tav"},
                     {"  \" padded \"   rest  ", "padded", "rest"},
                     {"\"unterminated name  ", "\"unterminated name", ""},
                     {"plain next  ", "plain", "next"},
                     {"a , b ", "a ,", "b"},
                     {"\"\"", "", ""},
                     {"", "", ""},
                 });
}

// token[4] holds three bytes and a terminator. "abcd" needs 5, so the call returns 0, empties the
// token and leaves the line alone. The quoted "ab c" also needs 5 and is refused, while "abc"
// fits, returns 1 and leaves "d" with its blank removed.
TEST(GetAndRemoveFirst, BoundedVariantsLeaveTheStringWhenTheTokenDoesNotFit) {
    char line[] = "abcd e";
    char token[4];
    EXPECT_EQ(GetAndRemoveFirstN(token, sizeof token, line), 0);
    EXPECT_STREQ(token, "");
    EXPECT_STREQ(line, "abcd e");

    char quoted[] = "\"ab c\" d";
    EXPECT_EQ(GetAndRemoveFirstQuotedN(token, sizeof token, quoted), 0);
    EXPECT_STREQ(quoted, "\"ab c\" d");
    char small[] = "\"abc\" d";
    EXPECT_EQ(GetAndRemoveFirstQuotedN(token, sizeof token, small), 1);
    EXPECT_STREQ(token, "abc");
    EXPECT_STREQ(small, "d");
}

// Trim treats only bytes 1 to 32 as blanks, so high bytes such as 0xE9 stay. TrimAscii also drops
// bytes of 0x80 and above at both ends, even when they are mixed with blanks (" \xFF\x80 z \xA0"
// gives "z"). TrimL works on the left end only.
TEST(Trim, BlanksAreBytesOneToThirtyTwoAndTrimAsciiAlsoDropsHighBytes) {
    struct Case {
        const char *input, *trim, *trimAscii, *trimL;
    };
    const Case cases[] = {
        {"\xE9"
         "abc\xE9",
         "\xE9"
         "abc\xE9",
         "abc",
         "\xE9"
         "abc\xE9"},
        {" \t x y \n", "x y", "x y", "x y \n"},
        {"\x01\x1F\x20", "", "", ""},
        {" \xFF\x80 z \xA0", "\xFF\x80 z \xA0", "z", "\xFF\x80 z \xA0"},
        {"", "", "", ""},
    };
    // Each function works in place, so each gets its own copy.
    for (const Case &c : cases) {
        std::string a(c.input), b(c.input), l(c.input);
        Trim(a.data());
        TrimAscii(b.data());
        TrimL(l.data());
        EXPECT_STREQ(a.c_str(), c.trim) << c.input;
        EXPECT_STREQ(b.c_str(), c.trimAscii) << c.input;
        EXPECT_STREQ(l.c_str(), c.trimL) << c.input;
    }
}

// The text is trimmed first, then one pair is stripped only when it starts and ends with a quote
// and is at least two bytes long: a lone '"' and "\"a" stay as they are, and "\"\"x\"\"" loses
// only its outer pair.
TEST(RemoveQuotes, RemovesOneEnclosingPairAfterTrimming) {
    const std::pair<const char *, const char *> cases[] = {
        {"  \"a b\"  ", "a b"}, {"\"", "\""},           {"\"\"", ""},
        {"\"a", "\"a"},         {"\"\"x\"\"", "\"x\""}, {" plain ", "plain"},
    };
    for (const auto &[input, expected] : cases) {
        std::string text(input);
        RemoveQuotes(text.data());
        EXPECT_STREQ(text.c_str(), expected) << input;
    }
}

// Unlike strchr, searching for '\0' gives nullptr rather than the terminator's address.
TEST(Findchar, FindsTheFirstByteOfTheString) {
    const char text[] = "a/b/c";
    EXPECT_EQ(findchar(text, '/'), text + 1);
    EXPECT_EQ(findchar(text, 'z'), nullptr);
    EXPECT_EQ(findchar(text, '\0'), nullptr);
}

// u32toa returns the address of the terminator it writes. 4294967295 has 10 digits and so needs 11
// bytes: size 10 gives nullptr, size 11 succeeds. atou32 skips leading blanks, takes a sign and
// stops at the first non-digit. It wraps modulo 2^32, so "-5" gives 4294967291 and "4294967297"
// gives 1.
TEST(Numbers, DecimalWritingAndReading) {
    char text[16];
    EXPECT_EQ(u32toa(text, 0), text + 1);
    EXPECT_STREQ(text, "0");
    EXPECT_EQ(u32toa(text, 4294967295u), text + 10);
    EXPECT_STREQ(text, "4294967295");
    EXPECT_EQ(u32toaN(text, 10, 4294967295u), nullptr);
    EXPECT_EQ(u32toaN(text, 11, 4294967295u), text + 10);

    EXPECT_EQ(atou32("  -5"), 4294967291u);
    EXPECT_EQ(atou32("\t+12x"), 12u);
    EXPECT_EQ(atou32("x1"), 0u);
    EXPECT_EQ(atou32("4294967297"), 1u);
}

// The longest result, "4,294,967,295", is 13 characters plus a terminator, hence text[14].
// small[13] refuses that value with 0 but takes the 11-character "123,456,789".
TEST(CommaNum, GroupsOfThreeFromTheRight) {
    const std::pair<uint32_t, const char *> cases[] = {
        {1234567, "1,234,567"}, {999, "999"},        {0, "0"},
        {1000, "1,000"},        {100000, "100,000"}, {4294967295u, "4,294,967,295"},
    };
    for (const auto &[value, expected] : cases) {
        char text[14];
        CommaNum(text, value);
        EXPECT_STREQ(text, expected);
    }
    char small[13];
    EXPECT_EQ(CommaNumN(small, sizeof small, 4294967295u), 0);
    EXPECT_EQ(CommaNumN(small, sizeof small, 123456789u), 1);
    EXPECT_STREQ(small, "123,456,789");
}

}  // namespace
