// The stored values of one bundle, in the order they were put, packed 4, 8
// or 16 bits each into pages taken from the scratch pool as they fill.
#pragma once

#include <cstdint>

#include "video/scratch_pool.h"

namespace tavi::video {

class ValueChain {
    struct Page;

public:
    // width: 4, 8 or 16 bits per stored value.
    void init(ScratchPool &pool, unsigned width);

    // Appends a value; false when the pool has no room for a new page.
    bool push(uint32_t value);

    uint64_t size() const { return size_; }

    // Reads the values back in order.
    class Cursor {
    public:
        uint32_t next();

    private:
        friend class ValueChain;
        const Page *page_ = nullptr;
        uint32_t index_ = 0;
        unsigned width_ = 8;
    };
    Cursor begin() const;

private:
    struct Page {
        Page *next;
        uint32_t count;
        uint32_t reserved;
        uint8_t *data() { return reinterpret_cast<uint8_t *>(this + 1); }
        const uint8_t *data() const { return reinterpret_cast<const uint8_t *>(this + 1); }
    };
    static constexpr uint32_t kPageBytes = 2048;

    ScratchPool *pool_ = nullptr;
    unsigned width_ = 8;
    uint32_t perPage_ = 0;
    Page *first_ = nullptr;
    Page *last_ = nullptr;
    uint64_t size_ = 0;
};

}  // namespace tavi::video
