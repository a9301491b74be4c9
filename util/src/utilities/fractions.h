// Fractions in lowest terms.
#pragma once

#include <cstdint>

namespace qel::util {

// Euclid's algorithm on remainders; 0 when either value is 0.
uint64_t greatestCommonDivisor(uint64_t a, uint64_t b);

// Divides both values by their greatest common divisor; nothing changes when
// either is 0.
void reduceFraction(uint32_t &numerator, uint32_t &denominator);
void reduceFraction(uint64_t &numerator, uint64_t &denominator);

}  // namespace qel::util
