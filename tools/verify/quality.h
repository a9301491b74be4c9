// Quality figures of decoded pictures and sound against their sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace verify {

// PSNR of the blue, green and red bytes of width x height pixels of decoded
// against reference (rows the given pitches apart, in bytes).
double picturePsnr(const uint8_t *reference, size_t referencePitch, const uint8_t *decoded,
                   size_t decodedPitch, uint32_t width, uint32_t height);

// SNR of decoded sound against its source, without the last 4096 values:
// the audio coder's last block repeats its last sample to its end.
double soundSnr(const std::vector<int16_t> &source, const std::vector<int16_t> &decoded);

// Running figures of a series of pictures.
struct PsnrSeries {
    double sum = 0, lowest = 1e9;
    uint32_t count = 0, lowestFrame = 0;
    void add(uint32_t frame, double psnr);
    double mean() const { return count ? sum / count : 0; }
};

}  // namespace verify
