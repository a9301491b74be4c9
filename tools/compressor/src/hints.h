// Hint files: one hint per line, "start end rate peak key", overriding the
// targets of the output frames start to end (counted from 0, both included).
//   rate  bytes per second, or a percentage of the original when 200 or
//         less (as /d); 0 or absent keeps /d
//   peak  a multiple of the rate when 10 or less, else bytes per second (as
//         /m); 0 or absent keeps /m
//   key   1: the range's first frame is a key frame; 0 or absent: no change
// Numbers are separated by blanks or commas; empty lines and lines starting
// with '#' or ';' are skipped. Later lines win where ranges overlap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "options.h"

namespace qel::compressor {

struct Hint {
    uint32_t start = 0, end = 0;
    int64_t rate = 0;  // 0: keep
    Fraction peak;     // not given: keep
    bool key = false;
};

// Hints from text; source names the file in errors.
bool parseHints(const std::string &text, const std::string &source, std::vector<Hint> &hints,
                std::string &error);
bool readHintFile(const std::string &name, std::vector<Hint> &hints, std::string &error);

}  // namespace qel::compressor
