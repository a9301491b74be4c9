// One run of the compressor: reads the input, drives the encoder library and
// reports. Returns the program's exit status: 0 done, 1 failed (nothing
// written, no temporary file left), 130 cancelled (the file holds the frames
// compressed before the cancel).
#pragma once

#include "options.h"

namespace qel::compressor {

inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitCancelled = 130;

int runCompressor(const Options &options);

}  // namespace qel::compressor
