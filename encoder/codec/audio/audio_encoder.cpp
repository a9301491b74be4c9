// Set-up and block framing of the audio coder.
#include "codec/audio/audio_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "codec/audio/audio_bands.h"
#include "codec/audio/audio_block.h"
#include "qel_alloc.h"

namespace tavi {

using namespace audio;

uint32_t audioBlockLength(uint32_t sampleRate, uint32_t channels) {
    // 48000 Hz stereo gives 2048 x 2 = 4096 interleaved values; 22050 Hz mono gives 1024; anything
    // under 22050 Hz gives 512 frames.
    const uint32_t frames = sampleRate >= 44100 ? 2048 : sampleRate >= 22050 ? 1024 : 512;
    return frames * channels;
}

uint32_t audioBlockBound(uint32_t n) {
    const uint64_t coefficients = n > 2 ? n - 2 : 0;
    const uint64_t groups = (coefficients + kGroupSize - 1) / kGroupSize;
    // Counts the two packed floats, a step index for each of kMaxBands rather than only the bands
    // in use, a flag and run code per group and 16 bits per coefficient, rounded up to whole
    // 32-bit words.
    const uint64_t bits = 2 * kFloatBits + kMaxBands * kStepIndexBits +
                          groups * (1 + kRunCodeBits) + coefficients * 16;
    return static_cast<uint32_t>((bits + 31) / 32 * 4);
}

namespace {

// Rounds a byte count up so that every area of the block stays 32-byte aligned.
size_t aligned(size_t bytes) {
    // For example 100 becomes 128 and 64 stays 64.
    return (bytes + 31) & ~size_t{31};
}

void setUpBands(TaviAudioEncoder &encoder, uint32_t sampleRate) {
    const uint32_t bands =
        audioBandEdges(sampleRate, encoder.channels, encoder.blockLength, encoder.bandEdges);
    encoder.bandCount = bands;
    for (uint32_t k = 0; k < bands; ++k) {
        float sum = 0.0f;
        for (uint32_t j = 0; j < bands; ++j) {
            sum += spreadingWeight(static_cast<int>(j) - static_cast<int>(k));
        }
        // Reciprocal of the summed spreading weights around band k; maskingThresholds multiplies
        // band k's allowed noise by it.
        encoder.bandNorm[k] = 1.0f / sum;
    }
}

}  // namespace

TaviAudioEncoder *createAudioEncoder(uint32_t sampleRate, uint32_t channels) {
    if (sampleRate == 0 || sampleRate > 65535 || channels < 1 || channels > 2) return nullptr;
    const uint32_t n = audioBlockLength(sampleRate, channels);
    const uint32_t capacity = audioBlockBound(n);

    // The struct and every work area share one allocation; each size is a multiple of 32, so every
    // area's offset from the start is too.
    const size_t head = aligned(sizeof(TaviAudioEncoder));
    const size_t inputBytes = aligned(kAudioInputRoom * sizeof(int16_t));
    const size_t outputBytes = aligned(capacity);
    const size_t tableBytes = aligned(fftTableDoubles(n) * sizeof(double));
    const size_t workBytes = aligned(n * sizeof(double));
    const size_t spectrumBytes = aligned(n * sizeof(float));
    const size_t powerBytes = aligned(n / 2 * sizeof(float));
    const size_t quantisedBytes = aligned(n * sizeof(int16_t));
    const size_t total = head + inputBytes + outputBytes + tableBytes + 2 * workBytes +
                         spectrumBytes + powerBytes + quantisedBytes;

    auto *block = static_cast<uint8_t *>(qel::alignedAlloc(static_cast<uint32_t>(total)));
    if (!block) return nullptr;
    // Zeroing gives prevStep, inputTotal and decodedTotal their starting 0.
    std::memset(block, 0, total);
    auto *encoder = reinterpret_cast<TaviAudioEncoder *>(block);
    uint8_t *cursor = block + head;
    // Areas are handed out back to back in call order, which must match the sizes summed into
    // total.
    auto take = [&cursor](size_t bytes) {
        uint8_t *area = cursor;
        cursor += bytes;
        return area;
    };

    encoder->blockLength = n;
    encoder->channels = channels;
    encoder->scale = 1.0f / std::sqrt(static_cast<float>(n));
    encoder->overlap = n / 16;
    encoder->input = reinterpret_cast<int16_t *>(take(inputBytes));
    encoder->output = take(outputBytes);
    encoder->outputCapacity = capacity;
    encoder->firstBlock = 1;
    initFftTables(encoder->fft, n, reinterpret_cast<double *>(take(tableBytes)));
    encoder->workRe = reinterpret_cast<double *>(take(workBytes));
    encoder->workIm = reinterpret_cast<double *>(take(workBytes));
    encoder->spectrum = reinterpret_cast<float *>(take(spectrumBytes));
    encoder->power = reinterpret_cast<float *>(take(powerBytes));
    encoder->quantised = reinterpret_cast<int16_t *>(take(quantisedBytes));
    setUpBands(*encoder, sampleRate);
    return encoder;
}

void releaseAudioEncoder(TaviAudioEncoder *encoder) {
    qel::alignedFree(encoder);
}

void audioInputRequest(TaviAudioEncoder &encoder, int16_t *&buffer, uint32_t &bytes) {
    // The first block has no carried-over values, so it asks for all n.
    if (encoder.firstBlock) {
        buffer = encoder.input;
        bytes = 2 * encoder.blockLength;
    } else {
        // Later blocks keep the previous block's last o values at the front of input, so only n -
        // o new ones are asked for: with n 4096, 2 x 3840 = 7680 bytes.
        buffer = encoder.input + encoder.overlap;
        bytes = 2 * (encoder.blockLength - encoder.overlap);
    }
}

void encodeAudioBlock(TaviAudioEncoder &encoder, uint32_t level, uint32_t bytes,
                      const uint8_t *&data, uint32_t &dataBytes, uint32_t &decodedBytes) {
    const uint32_t n = encoder.blockLength;
    const uint32_t o = encoder.overlap;
    int16_t *wanted = nullptr;
    uint32_t room = 0;
    audioInputRequest(encoder, wanted, room);
    bytes = std::min(bytes, room);  // never read beyond what was asked for

    encoder.inputTotal += bytes;
    // On later blocks the o carried values count as real too, so 1000 bytes with n 4096 give 500 +
    // 256 = 756.
    const uint32_t samples = encoder.firstBlock ? bytes / 2 : bytes / 2 + o;
    encoder.firstBlock = 0;

    dataBytes = codeAudioBlock(encoder, level, samples);
    data = encoder.output;

    // Runs after coding, so the carried values are those left in input's last o places, including
    // any repeated padding the transform wrote there.
    std::memmove(encoder.input, encoder.input + (n - o), o * sizeof(int16_t));
    // Each block reports at most n - o values and never more than the input received minus what
    // earlier blocks reported.
    decodedBytes = std::min(2 * (n - o), encoder.inputTotal - encoder.decodedTotal);
    encoder.decodedTotal += decodedBytes;
}

}  // namespace tavi
