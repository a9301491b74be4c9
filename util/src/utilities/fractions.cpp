/*
 * Reduces fractions to lowest terms with Euclid's algorithm; the 32-bit overload widens to 64 bits
 * and reuses the 64-bit one, and GCDNums exposes that to C callers.
 */
#include "utilities/fractions.h"

#include "qelutil_utilities.h"

namespace qel::util {

uint64_t greatestCommonDivisor(uint64_t a, uint64_t b) {
    if (a == 0 || b == 0) return 0;
    while (b != 0) {
        const uint64_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

void reduceFraction(uint64_t &numerator, uint64_t &denominator) {
    // One division by the greatest common divisor leaves a divisor of 1.
    const uint64_t divisor = greatestCommonDivisor(numerator, denominator);
    // A divisor of 0 means one value was 0 and 1 means already lowest, so neither changes
    // anything; 6/4 has divisor 2 and becomes 3/2.
    if (divisor <= 1) return;
    numerator /= divisor;
    denominator /= divisor;
}

void reduceFraction(uint32_t &numerator, uint32_t &denominator) {
    uint64_t n = numerator, d = denominator;
    reduceFraction(n, d);
    // Dividing never grows a value, so narrowing back loses nothing.
    numerator = static_cast<uint32_t>(n);
    denominator = static_cast<uint32_t>(d);
}

}  // namespace qel::util

extern "C" QEL_EXPORT void QEL_CALL GCDNums(uint32_t *numerator, uint32_t *denominator) {
    if (!numerator || !denominator) return;
    qel::util::reduceFraction(*numerator, *denominator);
}
