// Test-only controls of the file layer's operating-system calls.
#pragma once

#include <cstdint>

namespace qel::file::testing {

// From now on, writes of every handle in the process transfer `bytes` more
// bytes in total and then nothing (a short write, as on a full disk).
void failWritesAfter(uint64_t bytes);

// Ends failWritesAfter: writes transfer everything again.
void clearWriteFaults();

}  // namespace qel::file::testing
