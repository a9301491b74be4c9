// Fuzz target: the switch readers, token and string helpers, number writers
// and the pure path helpers of qelutil, each on a buffer exactly as large as
// its contract allows, so any write past it is caught.
//
// Input: the first byte picks the switch letter and a destination size, the
// rest is the command line (up to its first zero byte).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "qelutil_switches.h"
#include "require.h"

namespace {

// The letter is picked by the first byte modulo the 12 characters before the terminator; a first
// byte of 13 gives 'O'.
const char kLetters[] = "LOVZCFPA&$\xE9/";

// A heap copy of text in exactly capacity bytes (at least its own size).
std::vector<char> buffer(const std::string &text, size_t capacity = 0) {
    // With no capacity given the vector is exactly the text plus its terminator, so writing even
    // one byte past the terminator goes past the heap block.
    std::vector<char> bytes(std::max(capacity, text.size() + 1), '\0');
    std::memcpy(bytes.data(), text.c_str(), text.size() + 1);
    return bytes;
}

// Counts bytes 1 to 32 as blank, comparing them unsigned so that bytes above 127 are not counted;
// 0 is left out because it ends the string.
bool isBlank(char c) {
    return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 32;
}

// Each reader gets its own fresh copy, and each check expects the line either to lose the switch
// or to stay exactly as it was.
void switchReaders(const std::string &line, char letter, size_t small) {
    auto flag = buffer(line);
    if (GetSwitch(flag.data(), letter))
        REQUIRE(std::strlen(flag.data()) == line.size() - 2);
    else
        REQUIRE(line == flag.data());

    auto number = buffer(line);
    GetSwitchNum(number.data(), letter, 0);
    REQUIRE(std::strlen(number.data()) <= line.size());

    auto text = buffer(line);
    // Large enough for any value the line could hold.
    std::vector<char> value(line.size() + 1);
    if (GetSwitchStr(text.data(), letter, value.data(), nullptr) == 1)
        REQUIRE(std::strlen(text.data()) + 2 + std::strlen(value.data()) <= line.size());
    else
        REQUIRE(line == text.data() && value[0] == '\0');

    auto bounded = buffer(line);
    // Exactly 1 to 16 bytes, so the bounded copy must honour the size it is given.
    std::vector<char> smallValue(small);
    if (GetSwitchStrN(bounded.data(), letter, smallValue.data(), uint32_t(small), "") == -1)
        REQUIRE(line == bounded.data());

    auto fraction = buffer(line);
    int32_t n, d;
    GetSwitchFractional(fraction.data(), letter, &n, &d, 3, 1);
    REQUIRE(std::strlen(fraction.data()) <= line.size());

    // The end pointer must stay inside the string, and the denominator must not be zero, whatever
    // the text.
    const char *end = atofr(line.c_str(), &n, &d);
    REQUIRE(end >= line.c_str() && end <= line.c_str() + line.size());
    REQUIRE(d != 0);
}

void tokens(const std::string &line, size_t small) {
    for (auto take : {GetAndRemoveFirst, GetAndRemoveFirstQuoted}) {
        auto rest = buffer(line);
        std::vector<char> token(line.size() + 1);
        take(token.data(), rest.data());
        REQUIRE(std::strlen(token.data()) + std::strlen(rest.data()) <= line.size());
    }
    // The bounded token buffers get only small bytes, and a refusal must leave the line untouched.
    for (auto take : {GetAndRemoveFirstN, GetAndRemoveFirstQuotedN}) {
        auto rest = buffer(line);
        std::vector<char> token(small);
        if (!take(token.data(), uint32_t(small), rest.data())) REQUIRE(line == rest.data());
    }
    for (auto trim : {Trim, TrimAscii, TrimL, RemoveQuotes}) {
        auto text = buffer(line);
        trim(text.data());
        const size_t length = std::strlen(text.data());
        REQUIRE(length <= line.size());
        // After Trim, neither end of a nonempty result may be blank.
        if (trim == Trim && length > 0) REQUIRE(!isBlank(text[0]) && !isBlank(text[length - 1]));
    }
    if (const char *dot = HasExtension(line.c_str()))
        REQUIRE(*dot == '.' && dot >= line.c_str() && dot < line.c_str() + line.size());
    if (!line.empty()) REQUIRE(findchar(line.c_str(), line[0]) == line.c_str());
}

void numbers(const std::string &line) {
    const uint32_t value = atou32(line.c_str());
    // Eleven bytes fit 4294967295 plus its terminator; fourteen fit "4,294,967,295" plus its
    // terminator.
    std::vector<char> plain(11), commas(14);
    REQUIRE(u32toa(plain.data(), value) == plain.data() + std::strlen(plain.data()));
    CommaNum(commas.data(), value);
    // Writing the number and reading it back must give the same value.
    REQUIRE(std::strtoul(plain.data(), nullptr, 10) == value);
}

void paths(const std::string &line, size_t small) {
    std::vector<char> temp(QEL_SHORT_PATH);
    GetTempName(temp.data(), line.c_str(), line.c_str(), uint32_t(line.size()));
    REQUIRE(std::strlen(temp.data()) < QEL_SHORT_PATH);
    std::vector<char> tight(small);
    GetTempNameN(tight.data(), uint32_t(small), line.c_str(), "", 0);

    auto withSeparator = buffer(line, QEL_SHORT_PATH);  // the unbounded form's promise
    AddBackslash(withSeparator.data());
    auto boundedSeparator = buffer(line);
    // The bounded form is given the vector's real size, the line's length plus one.
    AddBackslashN(boundedSeparator.data(), uint32_t(boundedSeparator.size()));

    // The buffer is small bytes or the line plus its terminator, whichever is larger.
    auto full = buffer(line, small);
    ExpandFileNameN(full.data(), uint32_t(full.size()));
    auto pieces = buffer(line, small);
    // The low two bits of the line's length switch the last two options, so inputs try every
    // combination.
    GetFilePiecesN(pieces.data(), uint32_t(pieces.size()), 1, 1, line.size() & 1, line.size() & 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const char letter = kLetters[data[0] % (sizeof kLetters - 1)];
    // A first byte of 13 gives 1 byte; of 255, 16 bytes.
    const size_t small = 1 + data[0] / 16;  // 1 to 16 bytes
    // strnlen stops at the first zero byte or the end of the input, so the line has no embedded
    // zero and its c_str agrees with the std::string.
    const std::string line(reinterpret_cast<const char *>(data + 1),
                           strnlen(reinterpret_cast<const char *>(data + 1), size - 1));
    switchReaders(line, letter, small);
    tokens(line, small);
    numbers(line);
    paths(line, small);
    return 0;
}
