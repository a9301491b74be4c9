// The single-block allocator's reservation table.
#include <cstring>

#include "qel_alloc.h"
#include "session/session_internal.h"

namespace tavi {
namespace {

constexpr uint32_t kMaxReservations = 1024;
constexpr uint64_t kLargestBlock = UINT32_MAX - 32;  // what qelmalloc can serve

constexpr uint64_t roundUp16(uint64_t size) {
    return (size + 15) & ~uint64_t{15};
}

struct Reservation {
    void *pointerField;
    uint64_t size;
};

struct ReservationTable {
    Reservation entries[kMaxReservations];
    uint32_t count = 0;
    bool overflowed = false;
    uint64_t total = 0;

    void clear() {
        count = 0;
        overflowed = false;
        total = 0;
    }
};

thread_local ReservationTable table;

}  // namespace

void reserveBufferAt(void *pointerField, uint64_t size) {
    if (table.count == kMaxReservations) {
        table.overflowed = true;
        return;
    }
    // Sizes beyond what the allocator serves are pinned to one past the limit. The total then
    // still exceeds the limit, so allocateReserved refuses the block instead of letting the size
    // wrap.
    const uint64_t rounded = roundUp16(size > kLargestBlock ? kLargestBlock + 1 : size);
    table.entries[table.count++] = {pointerField, rounded};
    table.total += rounded;  // each entry is at most 4 GiB, so this cannot wrap
}

void *allocateReserved(uint64_t headSize) {
    const uint64_t head = roundUp16(headSize > kLargestBlock ? kLargestBlock + 1 : headSize);
    const uint64_t total = head + table.total;
    // An overflowed table or a total that is too large gives null. The table is cleared either
    // way, so the next reservation sequence starts empty.
    auto *block = table.overflowed || total > kLargestBlock
                      ? nullptr
                      : static_cast<uint8_t *>(qel::alignedAlloc(static_cast<uint32_t>(total)));
    if (block) {
        uint8_t *next = block + head;
        for (uint32_t i = 0; i < table.count; i++) {
            // Only the field's address is stored, so the pointer is written through memcpy.
            // Buffers follow the head in reservation order, each one at its rounded size past the
            // one before.
            std::memcpy(table.entries[i].pointerField, &next, sizeof next);
            next += table.entries[i].size;
        }
    }
    table.clear();
    return block;
}

}  // namespace tavi
