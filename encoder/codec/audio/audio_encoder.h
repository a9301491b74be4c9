// The audio block coder: cuts a 16-bit sample stream into overlapping blocks
// and codes each block's spectrum under a masking threshold derived from the
// block itself. Shared by the encoder library and the utility library's sound
// writer.
//
// Use: audioInputRequest says where the next block's new samples go and how
// many bytes are wanted; the caller stores them there (fewer at the end of the
// stream) and calls encodeAudioBlock, which returns the block's bytes and how
// many bytes of samples a decoder gets back from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "codec/audio/audio_tables.h"
#include "codec/audio/fft.h"

// One coder per audio stream: a single block of the suite's aligned allocator
// (the one behind qelmalloc), the tables and work areas behind the record.
struct TaviAudioEncoder {
    uint32_t blockLength;  // n: values per block (L sample frames x channels)
    uint32_t channels;
    float scale;            // 1 / sqrt(n)
    uint32_t overlap;       // o = n / 16 values shared by consecutive blocks
    int16_t *input;         // block input, room for kAudioInputRoom samples
    uint8_t *output;        // coded block, room for outputCapacity bytes
    uint32_t firstBlock;    // 1 until the first block is coded
    uint32_t bandCount;     // B, 1 to 25
    uint32_t decodedTotal;  // bytes reported as decoded so far
    uint32_t inputTotal;    // bytes received so far
    uint32_t bandEdges[tavi::audio::kMaxBands + 1];  // band limits in bins, 0 to n/2
    float bandNorm[tavi::audio::kMaxBands];          // 1 / sum of spreading weights
    float prevStep[tavi::audio::kMaxBands];          // 0.8 x the previous block's steps
    // Transform tables and work areas.
    tavi::audio::FftTables fft;
    uint32_t outputCapacity;
    double *workRe;      // n
    double *workIm;      // n
    float *spectrum;     // n packed coefficients
    float *power;        // n/2
    int16_t *quantised;  // n
};

namespace tavi {

// Samples of room in a coder's input.
constexpr uint32_t kAudioInputRoom = 8192;

// Values per block for a sample rate and channel count: L x channels with L
// 2048 from 44100 Hz on, 1024 from 22050 Hz on, else 512.
uint32_t audioBlockLength(uint32_t sampleRate, uint32_t channels);

// Largest coded size in bytes of a block of n values: two 29-bit floats, 25
// step indices, at most 5 bits of run header per group of 8 and 16 bits per
// coefficient, padded to a word.
uint32_t audioBlockBound(uint32_t n);

// A coder for sampleRate (1 to 65535) and 1 or 2 channels; null when the
// parameters are outside these ranges or memory runs out. Free it with
// releaseAudioEncoder (or qelfree: it is one aligned block).
TaviAudioEncoder *createAudioEncoder(uint32_t sampleRate, uint32_t channels);
void releaseAudioEncoder(TaviAudioEncoder *encoder);

// Owner of a coder for code that keeps one in a scope or an object.
struct AudioEncoderRelease {
    void operator()(TaviAudioEncoder *encoder) const { releaseAudioEncoder(encoder); }
};
using AudioEncoderPtr = std::unique_ptr<TaviAudioEncoder, AudioEncoderRelease>;

// Where the next block's new samples go and how many bytes are wanted.
void audioInputRequest(TaviAudioEncoder &encoder, int16_t *&buffer, uint32_t &bytes);

// Codes one block from the `bytes` bytes stored at the requested place (fewer
// than requested at the end of the stream; the last sample is repeated to the
// block's end). data/dataBytes: the coded block, valid until the next call;
// decodedBytes: the bytes of samples it stands for.
void encodeAudioBlock(TaviAudioEncoder &encoder, uint32_t level, uint32_t bytes,
                      const uint8_t *&data, uint32_t &dataBytes, uint32_t &decodedBytes);

}  // namespace tavi
