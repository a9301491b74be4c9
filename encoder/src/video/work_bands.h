// Per-pixel work split into bands for a session's threads (worker_pool.h).
// Each band's result goes to a place of its own and the caller combines them
// in band order, so what comes out never depends on the number of bands.
#pragma once

#include <cstdint>
#include <functional>

namespace tavi::video {

class WorkerPool;

class Bands {
public:
    // Items [0, total) in bands whose bounds are multiples of grain (but
    // the last, which ends at total): about four per thread of pool, so that
    // a thread held up elsewhere delays little, but at most total / least
    // (bands of fewer items are not worth a thread) and at most one per
    // grain. One band when pool is null.
    Bands(WorkerPool *pool, uint64_t total, uint64_t grain, uint64_t least);

    uint32_t count() const { return count_; }

    // task(band, begin, end) for every band, spread over the pool's threads,
    // or one after the other on the calling thread without a pool.
    void run(const std::function<void(uint32_t band, uint64_t begin, uint64_t end)> &task) const;

private:
    uint64_t begin(uint32_t band) const;

    WorkerPool *pool_;
    uint64_t total_, grain_, units_;
    uint32_t count_;
};

// Work numbered across parts laid one after the other (sizes[i] items in
// part i): calls piece(part, from, to) for each part that [begin, end)
// reaches, from and to counted within the part.
template <class Piece>
void forEachPiece(uint64_t begin, uint64_t end, const uint64_t *sizes, int parts,
                  const Piece &piece) {
    uint64_t at = 0;  // where part i starts
    for (int i = 0; i < parts; ++i) {
        const uint64_t from = begin > at ? begin : at;
        const uint64_t to = end < at + sizes[i] ? end : at + sizes[i];
        if (from < to) piece(i, from - at, to - at);
        at += sizes[i];
    }
}

}  // namespace tavi::video
