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
    bool push(uint32_t value) {
        if ((last_ == nullptr || last_->count == perPage_) && !addPage()) return false;
        uint8_t *data = last_->data();
        const uint32_t i = last_->count++;
        switch (width_) {
            case 4:
                // The high nibble of a byte is put after its low one.
                if (i % 2 == 0)
                    data[i / 2] = static_cast<uint8_t>(value & 15);
                else
                    data[i / 2] = static_cast<uint8_t>(data[i / 2] | (value & 15) << 4);
                break;
            case 8:
                data[i] = static_cast<uint8_t>(value);
                break;
            default:
                data[2 * i] = static_cast<uint8_t>(value);
                data[2 * i + 1] = static_cast<uint8_t>(value >> 8);
                break;
        }
        ++size_;
        return true;
    }

    uint64_t size() const { return size_; }

    // Reads the values back in order; past the last value it reads 0.
    class Cursor {
    public:
        uint32_t next() {
            uint32_t value = 0;
            read(1, [&value](uint32_t v) { value = v; });
            return value;
        }

        // Calls f with each of the next n values.
        template <class F>
        void read(uint32_t n, F &&f) {
            readWhile(n, [&f](uint32_t v) {
                f(v);
                return true;
            });
        }

        void skip(uint32_t n) {
            read(n, [](uint32_t) {});
        }

        // True when each of the next n values is value; the cursor stays.
        bool nextAre(uint32_t n, uint32_t value) const {
            Cursor scan = *this;
            return scan.readWhile(n, [value](uint32_t v) { return v == value; });
        }

        // Calls f with each of the next n values, a page at a time, until f
        // returns false (true when it never did).
        template <class F>
        bool readWhile(uint32_t n, F &&f) {
            while (n > 0) {
                if (page_ != nullptr && index_ == page_->count) {
                    page_ = page_->next;
                    index_ = 0;
                }
                if (page_ == nullptr) {
                    for (; n > 0; --n)
                        if (!f(0u)) return false;
                    return true;
                }
                const uint32_t end = n < page_->count - index_ ? index_ + n : page_->count;
                n -= end - index_;
                const uint8_t *data = page_->data();
                uint32_t i = index_;
                bool going = true;
                switch (width_) {
                    case 4:
                        for (; i < end && going; ++i) going = f(data[i / 2] >> (i % 2 * 4) & 15u);
                        break;
                    case 8:
                        for (; i < end && going; ++i) going = f(uint32_t{data[i]});
                        break;
                    default:
                        for (; i < end && going; ++i)
                            going = f(data[2 * i] | uint32_t{data[2 * i + 1]} << 8);
                        break;
                }
                index_ = i;
                if (!going) return false;
            }
            return true;
        }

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

    // Takes a page from the pool and links it after the last.
    bool addPage();

    ScratchPool *pool_ = nullptr;
    unsigned width_ = 8;
    uint32_t perPage_ = 0;
    Page *first_ = nullptr;
    Page *last_ = nullptr;
    uint64_t size_ = 0;
};

}  // namespace tavi::video
