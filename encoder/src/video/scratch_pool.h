// The frame scratch as a bump allocator: bundle chunks and side strings of a
// plane are taken from it in order and given back all at once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavi::video {

class ScratchPool {
public:
    ScratchPool(void *base, size_t size) : base_(static_cast<uint8_t *>(base)), size_(size) {}

    // size bytes aligned to 16, or nullptr when they do not fit (counted in
    // failures()).
    void *take(size_t size);

    template <class T>
    T *takeArray(size_t count) {
        return count > (SIZE_MAX - 15) / sizeof(T) ? nullptr
                                                   : static_cast<T *>(take(count * sizeof(T)));
    }

    size_t used() const { return used_; }
    // The most that was in use at once.
    size_t peak() const { return peak_; }
    size_t capacity() const { return size_; }
    size_t failures() const { return failures_; }

    // Everything taken after mark() is given back by release(mark).
    size_t mark() const { return used_; }
    void release(size_t mark) { used_ = mark; }

private:
    uint8_t *base_;
    size_t size_;
    size_t used_ = 0;
    size_t peak_ = 0;
    size_t failures_ = 0;
};

}  // namespace tavi::video
