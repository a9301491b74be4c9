// Decimal numbers: writing (plain and with thousands commas) and reading.
#include <cstdint>
#include <cstring>

#include "qelutil_switches.h"
#include "switches/text_bytes.h"

using namespace qel::util;

namespace {

// The decimal digits of value, most significant first, in digits[0..return).
size_t decimalDigits(uint32_t value, char (&digits)[10]) {
    char reversed[10];
    size_t count = 0;
    // A do-while so that 0 still gives the digit "0"; a uint32_t has at most 10 digits.
    do {
        reversed[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (size_t i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
    return count;
}

char *writeDecimal(char *destination, size_t size, uint32_t value) {
    char digits[10];
    const size_t count = decimalDigits(value, digits);
    if (!destination || !copyBounded(destination, size, digits, count)) return nullptr;
    // Points at the terminator copyBounded wrote, so further text can be appended there.
    return destination + count;
}

bool writeCommaNumber(char *destination, size_t size, uint32_t value) {
    // text holds up to 10 digits and 3 commas; copyBounded adds the terminator.
    char digits[10], text[14];
    const size_t count = decimalDigits(value, digits);
    size_t length = 0;
    for (size_t i = 0; i < count; ++i) {
        // A comma goes before each digit whose remaining count is a multiple of 3: for 1234567
        // (count 7) before i=1 and i=4, giving "1,234,567".
        if (i > 0 && (count - i) % 3 == 0) text[length++] = ',';
        text[length++] = digits[i];
    }
    return destination && copyBounded(destination, size, text, length);
}

}  // namespace

extern "C" {

QEL_EXPORT char *QEL_CALL u32toa(char *destination, uint32_t value) {
    // SIZE_MAX leaves the write unbounded.
    return writeDecimal(destination, SIZE_MAX, value);
}

QEL_EXPORT char *QEL_CALL u32toaN(char *destination, uint32_t destinationSize, uint32_t value) {
    return writeDecimal(destination, destinationSize, value);
}

QEL_EXPORT uint32_t QEL_CALL atou32(const char *text) {
    if (!text) return 0;
    const char *p = text;
    while (isBlank(static_cast<unsigned char>(*p))) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    uint32_t value = 0;
    // Digits wrap modulo 2^32 and a '-' negates in the same arithmetic, so "-1" gives 4294967295;
    // no digits give 0.
    for (; isDigit(static_cast<unsigned char>(*p)); ++p) value = value * 10u + uint32_t(*p - '0');
    return negative ? 0u - value : value;
}

QEL_EXPORT void QEL_CALL CommaNum(char *destination, uint32_t value) {
    writeCommaNumber(destination, SIZE_MAX, value);
}

QEL_EXPORT int32_t QEL_CALL CommaNumN(char *destination, uint32_t destinationSize, uint32_t value) {
    // 1 when the number and its terminator fit, else 0 with the destination emptied when its size
    // allows.
    return writeCommaNumber(destination, destinationSize, value) ? 1 : 0;
}

}  // extern "C"
