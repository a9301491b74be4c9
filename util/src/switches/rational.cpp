// atofr: a rational number written as a decimal, or as "a;b" for a over b.
#include <cstdint>

#include "qelutil_switches.h"
#include "switches/text_bytes.h"
#include "utilities/fractions.h"

using namespace qel::util;

namespace {

// Digits, then optionally '.' and more digits, as n / 10^k (wrapping like
// the 32-bit values they are stored in).
const char *readDecimal(const char *p, uint32_t &n, uint32_t &d) {
    n = 0;
    d = 1;
    for (; isDigit(static_cast<unsigned char>(*p)); ++p) n = n * 10u + uint32_t(*p - '0');
    if (*p == '.') {
        for (++p; isDigit(static_cast<unsigned char>(*p)); ++p) {
            n = n * 10u + uint32_t(*p - '0');
            d *= 10u;
        }
    }
    reduceFraction(n, d);
    return p;
}

// The closest fraction to num/den whose terms stay within limit (the last
// continued-fraction convergent that fits); a value beyond limit gives a
// denominator of 0.
void approximate(uint64_t &num, uint64_t &den, uint64_t limit) {
    uint64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    for (uint64_t a = num, b = den; b != 0;) {
        const uint64_t t = a / b;
        if ((p1 != 0 && t > (limit - p0) / p1) || (q1 != 0 && t > (limit - q0) / q1)) break;
        const uint64_t p2 = p0 + t * p1, q2 = q0 + t * q1;
        p0 = p1;
        q0 = q1;
        p1 = p2;
        q1 = q2;
        const uint64_t r = a - t * b;
        a = b;
        b = r;
    }
    num = p1;
    den = q1;
}

// n/d divided by m/e. The cross products are formed in 64 bits and reduced;
// a quotient still too large for the 32-bit results is approximated as
// closely as they allow, and one beyond the numerator's range saturates, so
// no wrap-around turns a sensible fraction into nonsense.
void divide(uint32_t &n, uint32_t &d, uint32_t m, uint32_t e) {
    constexpr uint64_t kLimit = INT32_MAX;
    uint64_t num = uint64_t(n) * e, den = uint64_t(d) * m;
    reduceFraction(num, den);
    if (num > kLimit || den > kLimit) {
        if (den != 0) approximate(num, den, kLimit);
        if (den == 0) {
            num = kLimit;
            den = 1;
        }
    }
    n = static_cast<uint32_t>(num);
    d = static_cast<uint32_t>(den);
}

}  // namespace

extern "C" QEL_EXPORT char *QEL_CALL atofr(const char *text, int32_t *numerator,
                                           int32_t *denominator) {
    uint32_t n = 0, d = 1;
    const char *p = text;
    if (p && (isDigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == '-')) {
        const bool negative = *p == '-';
        if (negative) ++p;
        p = readDecimal(p, n, d);
        if (*p == ';') {
            ++p;
            if (isDigit(static_cast<unsigned char>(*p))) {
                uint32_t m, e;
                p = readDecimal(p, m, e);
                divide(n, d, m, e);
            }
        }
        if (negative) n = 0u - n;
        if (d == 0) d = 1;
    }
    if (numerator) *numerator = static_cast<int32_t>(n);
    if (denominator) *denominator = static_cast<int32_t>(d);
    return const_cast<char *>(p);
}
