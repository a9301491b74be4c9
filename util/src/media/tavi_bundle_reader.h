// One bundle of a plane as a decoder reads it: its tree header(s) at the
// start of the plane, then a chunk of values whenever the previous chunk is
// used up at the start of a block row; blocks take the values in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codec/bit_reader.h"
#include "media/tavi_prefix_decoder.h"

namespace qel::media {

enum class ChunkCoding : uint8_t {
    kTypes,          // block types with repeat codes
    kColours,        // high nibble by context, then low nibble
    kNibblePairs,    // pattern bytes
    kMagnitudeSign,  // motion offsets
    kPlain,          // run lengths
    kDC,             // DC values, no tree
};

class BundleReader {
public:
    // width: the plane width the count field is sized for; bits: width of a
    // stored value; signed values carry a bias of 2^(bits-1).
    BundleReader(const char *name, ChunkCoding coding, uint32_t width, unsigned bits,
                 unsigned valuesPerBlock, bool isSigned);

    const char *name() const { return name_; }

    // The tree header(s); DC bundles have none.
    bool readTrees(tavi::codec::BitReader &in, std::string &error);

    // At the start of a block row: reads the next chunk when the current one
    // is used up and the bundle has not ended.
    bool readChunkIfNeeded(tavi::codec::BitReader &in, std::string &error);

    // The next value of the current chunk; false when it has none left.
    bool take(int &value) {
        if (next_ >= values_.size()) return false;
        value = values_[next_++];
        return true;
    }

    size_t valuesLeft() const { return values_.size() - next_; }

private:
    bool readChunk(tavi::codec::BitReader &in, uint32_t count, std::string &error);
    bool readTypes(tavi::codec::BitReader &in, uint32_t count, std::string &error);
    void readDC(tavi::codec::BitReader &in, uint32_t count);
    int wrap(int value) const;  // to the stored width, as the encoder keeps it

    const char *name_;
    ChunkCoding coding_;
    unsigned bits_;
    int bias_;
    unsigned countBits_;
    uint32_t maxCount_;
    PrefixDecoder trees_[17];
    unsigned context_ = 0;
    bool ended_ = false;
    std::vector<int> values_;
    size_t next_ = 0;
};

}  // namespace qel::media
