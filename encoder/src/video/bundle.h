// A bit bundle: all values of one kind (block types, colours, offsets ...)
// of a plane. While the block coder walks the plane it puts each value here,
// counting symbols for the choice of the prefix code; when the plane is
// written the bundle sends its chunks, each just before the block row that
// first needs it.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "codec/bit_writer.h"
#include "video/scratch_pool.h"
#include "video/tree_choice.h"
#include "video/value_chain.h"

namespace tavi::video {

enum class BundleCoding : uint8_t {
    kTypes,          // block and sub-block types, with repeat codes
    kColours,        // 16 context trees for the high nibble, one for the low nibble
    kNibblePairs,    // pattern bytes
    kMagnitudeSign,  // motion offsets
    kPlain,          // run lengths
    kDC,             // DC values, no tree
};

class Bundle {
public:
    // width: the plane width the count field is sized for (half the plane
    // width for sub-block types); bits: width of a stored value; signed
    // values are stored with a bias of 2^(bits-1). False when the pool has
    // no room.
    bool init(ScratchPool &pool, BundleCoding coding, uint32_t width, unsigned bits,
              unsigned valuesPerBlock, bool isSigned, uint32_t blockRows);

    // Gathering: each put stores one value and counts it for the tree choice.
    void putType(unsigned symbol) {
        store(symbol);
        if (symbol == lastSymbol_) {
            ++repeat_;
            return;
        }
        if (repeat_ > 0) closeRepeat();
        ++freq_[0][symbol & 15];
        lastSymbol_ = symbol;
    }
    void putColor(unsigned colour) {
        store(colour);
        ++freq_[context_][colour >> 4 & 15];
        ++freq_[kLowNibbleTable][colour & 15];
        context_ = colour >> 4 & 15;
    }
    void putPattern(unsigned byte) {
        store(byte);
        ++freq_[0][byte & 15];
        ++freq_[0][byte >> 4 & 15];
    }
    void putOffset(int offset) {  // -15..15
        store(static_cast<uint32_t>(offset));
        ++freq_[0][std::abs(offset) & 15];
    }
    void putRun(unsigned length) {  // 0..15
        store(length);
        ++freq_[0][length & 15];
    }
    void putDC(int value) { store(static_cast<uint32_t>(value)); }
    // At the end of each block row.
    void endRow();

    // Writing: the tree header(s) at the start of the plane, then at the start
    // of each block row the next chunk once the current one is used up.
    void writeTree(codec::BitWriter &out);
    void writeChunkIfNeeded(codec::BitWriter &out) {
        if (!finished_ && remaining_ == 0) writeChunk(out);
    }
    // A block takes n values of the current chunk; false if it holds fewer.
    bool consume(uint32_t n) {
        if (n > remaining_) return false;
        remaining_ -= n;
        return true;
    }

    // Totals of the plane: bits of the written chunks (count fields included)
    // and their values.
    uint32_t bitsWritten() const { return bitsWritten_; }
    uint32_t valuesWritten() const { return valuesWritten_; }
    // True when a value did not fit the pool.
    bool failed() const { return failed_; }
    unsigned countBits() const { return countBits_; }
    // Code of each symbol after writeTree: table 0, or for colours the
    // context tables 0..15 and the low-nibble table 16.
    const PrefixCode &code(int table = 0) const { return codes_[table]; }

private:
    static constexpr int kTables = 17;
    static constexpr int kLowNibbleTable = 16;

    void store(uint32_t value) {
        if (failed_ || !values_.push((value + bias_) & ((1u << bits_) - 1))) {
            failed_ = true;
            return;
        }
        ++openCount_;
    }
    void closeRepeat();
    void writeChunk(codec::BitWriter &out);
    // The codings of a chunk's n values. Those with a symbol or two per value
    // put them through a local copy of the writer, which no other pointer
    // reaches, so that its state can stay in registers; they hand it back at
    // the end.
    void writeValues(codec::BitWriter &out, uint32_t n);
    void writeTypes(codec::BitWriter &to, uint32_t n);
    void writeColours(codec::BitWriter &to, uint32_t n);
    void writePatterns(codec::BitWriter &to, uint32_t n);
    void writeMagnitudes(codec::BitWriter &to, uint32_t n);
    void writeDC(codec::BitWriter &out, uint32_t n);
    void putSymbol(codec::BitWriter &out, unsigned symbol, int table = 0) const {
        out.put(codes_[table].code[symbol], codes_[table].length[symbol]);
    }
    // Two symbols with one put (a code never reaches above its length).
    void putSymbols(codec::BitWriter &out, unsigned first, int firstTable, unsigned second,
                    int secondTable) const {
        const PrefixCode &a = codes_[firstTable], &b = codes_[secondTable];
        out.put(a.code[first] | uint32_t{b.code[second]} << a.length[first],
                a.length[first] + b.length[second]);
    }

    BundleCoding coding_ = BundleCoding::kPlain;
    unsigned bits_ = 4;
    uint32_t bias_ = 0;
    unsigned countBits_ = 0;

    ValueChain values_;
    uint32_t *chunkCounts_ = nullptr;  // values of each closed chunk
    uint32_t maxChunks_ = 0;
    uint32_t closedChunks_ = 0;
    uint32_t openCount_ = 0;  // values of the chunk being filled
    bool failed_ = false;

    uint32_t freq_[kTables][16] = {};
    unsigned lastSymbol_ = 0;
    uint32_t repeat_ = 0;
    unsigned context_ = 0;

    PrefixCode codes_[kTables] = {};
    uint32_t chunkTotal_ = 0;
    uint32_t nextChunk_ = 0;
    uint32_t remaining_ = 0;
    bool finished_ = false;
    ValueChain::Cursor cursor_;
    unsigned writeContext_ = 0;

    uint32_t bitsWritten_ = 0;
    uint32_t valuesWritten_ = 0;
};

}  // namespace tavi::video
