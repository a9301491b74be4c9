/*
 * Sets up a chain, links new pool pages at its end, and starts cursors at its first page.
 */
#include "video/value_chain.h"

namespace tavi::video {

void ValueChain::init(ScratchPool &pool, unsigned width) {
    pool_ = &pool;
    width_ = width;
    // A 2048-byte page holds 4096 four-bit, 2048 eight-bit or 1024 sixteen-bit values.
    perPage_ = kPageBytes * 8 / width;
    first_ = last_ = nullptr;
    size_ = 0;
}

bool ValueChain::addPage() {
    auto *page = static_cast<Page *>(pool_->take(sizeof(Page) + kPageBytes));
    if (page == nullptr) return false;
    page->next = nullptr;
    page->count = 0;
    (last_ ? last_->next : first_) = page;
    last_ = page;
    return true;
}

ValueChain::Cursor ValueChain::begin() const {
    Cursor c;
    c.page_ = first_;
    c.width_ = width_;
    return c;
}

}  // namespace tavi::video
