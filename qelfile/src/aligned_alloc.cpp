/*
 * Returns 32-byte-aligned blocks from malloc: each is over-allocated by 32, moved up 1 to 32
 * bytes, and that step is kept in the byte just before the block for alignedFree.
 */
#include <cstdlib>

#include "qel_alloc.h"

namespace qel {

namespace {
constexpr uint32_t kAlignment = 32;
}

void *alignedAlloc(uint32_t size) {
    if (size == 0 || size > UINT32_MAX - kAlignment) return nullptr;
    auto *raw = static_cast<uint8_t *>(std::malloc(size + kAlignment));
    if (!raw) return nullptr;
    const auto distance =
        static_cast<uint8_t>(kAlignment - reinterpret_cast<uintptr_t>(raw) % kAlignment);
    uint8_t *block = raw + distance;
    block[-1] = distance;
    return block;
}

void alignedFree(void *block) {
    if (!block) return;
    auto *p = static_cast<uint8_t *>(block);
    std::free(p - p[-1]);
}

}  // namespace qel
