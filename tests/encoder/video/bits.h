// Written bits as strings of '0'/'1' in writing order, for exact comparisons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codec/bit_reader.h"
#include "codec/bit_writer.h"
#include "video/tree_choice.h"

namespace video_test {

// A field of n bits as written: least significant bit first.
inline std::string field(uint32_t value, unsigned n) {
    std::string s;
    for (unsigned i = 0; i < n; ++i) s += (value >> i & 1) ? '1' : '0';
    return s;
}

// A symbol's code.
inline std::string code(const tavi::video::PrefixCode &c, unsigned symbol) {
    return field(c.code[symbol], c.length[symbol]);
}

// A writer with its own room that hands back what it wrote.
class Recorder {
public:
    Recorder() : out_(1 << 16), writer_(out_.data(), out_.size()) {}
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;
    void reset() { writer_ = tavi::codec::BitWriter(out_.data(), out_.size()); }
    tavi::codec::BitWriter &writer() { return writer_; }
    uint64_t bitCount() const { return writer_.bitCount(); }
    // The bits written since bit `from`.
    std::string since(uint64_t from) const {
        tavi::codec::BitWriter flushed = writer_;  // stores the pending bits, writer_ goes on
        flushed.align();
        tavi::codec::BitReader r(out_.data(), out_.size());
        std::string s;
        for (uint64_t i = 0; i < writer_.bitCount(); ++i) {
            const bool bit = r.read(1) != 0;
            if (i >= from) s += bit ? '1' : '0';
        }
        return s;
    }

private:
    std::vector<uint8_t> out_;
    tavi::codec::BitWriter writer_;
};

}  // namespace video_test
