// Decoding of the audio coder's blocks and packets: the reverse of the block
// coder, the joining of overlapping blocks into one stream, and the packet
// reader that a player or a test runs over a whole track.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/audio/audio_tables.h"
#include "codec/audio/fft.h"

namespace tavi {

// Reads single blocks of one stream back into n values.
class AudioBlockDecoder {
public:
    // sampleRate 1 to 65535, channels 1 or 2; otherwise valid() is false.
    AudioBlockDecoder(uint32_t sampleRate, uint32_t channels);

    bool valid() const { return n_ != 0; }
    uint32_t blockLength() const { return n_; }
    uint32_t overlap() const { return n_ / 16; }
    uint32_t channels() const { return channels_; }

    // Decodes the block at data (size bytes available) into values[0..n-1];
    // returns the block's size in bytes, 0 when the data ends inside it.
    size_t decode(const uint8_t *data, size_t size, float *values);

private:
    uint32_t n_ = 0;
    uint32_t channels_ = 0;
    uint32_t bands_ = 0;
    uint32_t edges_[audio::kMaxBands + 1] = {};
    audio::FftTables fft_{};
    std::vector<double> tables_, re_, im_;
    std::vector<float> spectrum_;
};

// Joins decoded blocks: consecutive blocks share o values, which are
// cross-faded linearly from the earlier block to the later one. Each block
// finishes n - o values; its last o wait for the next block.
class AudioBlockJoiner {
public:
    AudioBlockJoiner(uint32_t n, uint32_t channels);

    // Appends the block's finished values, rounded and limited to 16 bits.
    void join(const float *block, std::vector<int16_t> &out);

private:
    uint32_t n_;
    uint32_t o_;
    uint32_t channels_;
    bool first_ = true;
    std::vector<float> tail_;
};

// Decodes the packets of one track in file order.
class AudioTrackDecoder {
public:
    AudioTrackDecoder(uint32_t sampleRate, uint32_t channels);

    bool valid() const { return blocks_.valid(); }

    // data/size: the packet's coded blocks (behind its decoded-size field).
    // Appends decodedBytes / 2 values to out (the blocks' values cut to that
    // count). Returns false, appending nothing, when the blocks are malformed
    // or decode to fewer values than decodedBytes claims.
    bool decodePacket(const uint8_t *data, size_t size, uint32_t decodedBytes,
                      std::vector<int16_t> &out);

private:
    AudioBlockDecoder blocks_;
    AudioBlockJoiner joiner_;
    std::vector<float> block_;
};

}  // namespace tavi
