// The suite's 32-byte-aligned allocator. Both shared libraries export their
// qelmalloc/qelfree on top of it.
#pragma once

#include <cstdint>

namespace qel {

// A block of size bytes aligned to 32, or null for a size of 0 or 0xFFFFFFFF,
// for a size whose padded request (size + 32) would not fit 32 bits, and when
// the heap refuses. The byte before the result holds the distance (1 to 32)
// back to the heap block.
void *alignedAlloc(uint32_t size);

// Frees a block from alignedAlloc; null is ignored.
void alignedFree(void *block);

}  // namespace qel
