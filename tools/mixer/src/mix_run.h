// A whole run of TaviMix: the output checks, the sound, the track it goes
// into, the mix through the encoder library with a progress line on the
// terminal, and Ctrl-C to cancel.
#pragma once

#include "mix_options.h"

namespace qel::mixer {

inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitCancelled = 130;

// The program's exit status; messages go to standard error, the summary to
// standard output.
int runMix(const MixOptions &options);

}  // namespace qel::mixer
