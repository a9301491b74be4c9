/*
 * Sets up a bundle's gathering state from the pool, then writes its prefix-code headers and its
 * values chunk by chunk, with closeRepeat folding runs of equal types into the symbol counts. init
 * comes first, then the puts and an endRow after each block row, then writeTree before any
 * writeChunk.
 */
#include "video/bundle.h"

#include "codec/bit_length.h"

namespace tavi::video {

bool Bundle::init(ScratchPool &pool, BundleCoding coding, uint32_t width, unsigned bits,
                  unsigned valuesPerBlock, bool isSigned, uint32_t blockRows) {
    *this = Bundle();
    coding_ = coding;
    bits_ = bits;
    bias_ = isSigned ? 1u << (bits - 1) : 0;
    const uint32_t itemsPerRow = width / 8 * valuesPerBlock;
    // A chunk closes only at a row's end once it holds 512 values, so it holds at most 511 plus
    // one row's values; for width 640 and one value per block that is 591, which needs 10 bits.
    countBits_ = codec::bitLength(511 + itemsPerRow);
    values_.init(pool, bits <= 4 ? 4 : bits <= 8 ? 8 : 16);
    // endRow closes at most one chunk per row; the last one stays open.
    maxChunks_ = blockRows + 1;
    chunkCounts_ = pool.takeArray<uint32_t>(maxChunks_);
    failed_ = chunkCounts_ == nullptr;
    return !failed_;
}

// A repeat of n counts as the repeat codes a chunk would use for it (15: 32
// values, 14: 12, 13: 8, 12: 4) and the rest as the symbol itself.
void Bundle::closeRepeat() {
    for (uint32_t n = repeat_; n > 0;) {
        if (n > 32) {
            ++freq_[0][15];
            n -= 32;
        } else if (n >= 13) {
            ++freq_[0][14];
            n -= 12;
        } else if (n >= 9) {
            ++freq_[0][13];
            n -= 8;
        } else if (n >= 5) {
            ++freq_[0][12];
            n -= 4;
        } else {
            // Leftover repeats of 1 to 4 count as the symbol itself; for example n = 40 gives one
            // 15, one 12 and four of the symbol.
            freq_[0][lastSymbol_ & 15] += n;
            n = 0;
        }
    }
    repeat_ = 0;
}

void Bundle::endRow() {
    if (coding_ == BundleCoding::kTypes) closeRepeat();
    // The + 1 keeps a slot free for the open chunk, which writeTree stores at
    // chunkCounts_[closedChunks_].
    if (openCount_ >= 512 && closedChunks_ + 1 < maxChunks_) {
        chunkCounts_[closedChunks_++] = openCount_;
        openCount_ = 0;
    }
}

void Bundle::writeTree(codec::BitWriter &out) {
    if (chunkCounts_ != nullptr) {
        chunkCounts_[closedChunks_] = openCount_;
        chunkTotal_ = closedChunks_ + 1;
    }
    switch (coding_) {
        case BundleCoding::kDC:
            break;
        case BundleCoding::kColours:
            for (int table = 0; table < kTables; ++table) {
                const TreeChoice choice = chooseTree(freq_[table]);
                writeTreeHeader(out, choice);
                codes_[table] = prefixCodeFor(choice);
            }
            break;
        default: {
            const TreeChoice choice = chooseTree(freq_[0]);
            writeTreeHeader(out, choice);
            codes_[0] = prefixCodeFor(choice);
            break;
        }
    }
    nextChunk_ = 0;
    remaining_ = 0;
    finished_ = false;
    cursor_ = values_.begin();
    writeContext_ = 0;
}

void Bundle::writeChunk(codec::BitWriter &out) {
    // An empty open chunk also ends the bundle, with a count field of 0.
    if (nextChunk_ >= chunkTotal_ || chunkCounts_[nextChunk_] == 0) {
        // The bundle has nothing more for this plane.
        out.put(0, countBits_);
        finished_ = true;
        return;
    }
    const uint32_t n = chunkCounts_[nextChunk_++];
    const uint64_t start = out.bitCount();
    out.put(n, countBits_);
    writeValues(out, n);
    bitsWritten_ += static_cast<uint32_t>(out.bitCount() - start);
    valuesWritten_ += n;
    remaining_ = n;
}

}  // namespace tavi::video
