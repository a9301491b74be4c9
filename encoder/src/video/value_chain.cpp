#include "video/value_chain.h"

namespace tavi::video {

void ValueChain::init(ScratchPool &pool, unsigned width) {
    pool_ = &pool;
    width_ = width;
    perPage_ = kPageBytes * 8 / width;
    first_ = last_ = nullptr;
    size_ = 0;
}

bool ValueChain::push(uint32_t value) {
    if (last_ == nullptr || last_->count == perPage_) {
        auto *page = static_cast<Page *>(pool_->take(sizeof(Page) + kPageBytes));
        if (page == nullptr) return false;
        page->next = nullptr;
        page->count = 0;
        (last_ ? last_->next : first_) = page;
        last_ = page;
    }
    uint8_t *data = last_->data();
    const uint32_t i = last_->count++;
    switch (width_) {
        case 4: {
            const unsigned shift = (i & 1) * 4;
            data[i / 2] =
                static_cast<uint8_t>((data[i / 2] & ~(15u << shift)) | (value & 15) << shift);
            break;
        }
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

ValueChain::Cursor ValueChain::begin() const {
    Cursor c;
    c.page_ = first_;
    c.width_ = width_;
    return c;
}

uint32_t ValueChain::Cursor::next() {
    if (page_ != nullptr && index_ == page_->count) {
        page_ = page_->next;
        index_ = 0;
    }
    if (page_ == nullptr) return 0;
    const uint8_t *data = page_->data();
    const uint32_t i = index_++;
    switch (width_) {
        case 4:
            return (data[i / 2] >> ((i & 1) * 4)) & 15;
        case 8:
            return data[i];
        default:
            return data[2 * i] | uint32_t{data[2 * i + 1]} << 8;
    }
}

}  // namespace tavi::video
