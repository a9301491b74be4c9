/*
 * Computes quality figures in decibels. picturePsnr measures colour bytes against a reference,
 * soundSnr measures sample streams against their source, and PsnrSeries keeps the running mean and
 * worst frame of per-picture PSNRs.
 */
#include "quality.h"

#include <algorithm>
#include <cmath>

namespace verify {

double picturePsnr(const uint8_t *reference, size_t referencePitch, const uint8_t *decoded,
                   size_t decodedPitch, uint32_t width, uint32_t height) {
    double noise = 0;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t *r = reference + y * referencePitch, *d = decoded + y * decodedPitch;
        for (uint32_t i = 0; i < 4 * width; ++i) {
            if (i % 4 == 3) continue;  // alpha
            const double difference = double(r[i]) - d[i];
            noise += difference * difference;
        }
    }
    // This averages over three colour bytes per pixel.
    const double mean = noise / (3.0 * width * height);
    // The 1e-10 floor turns identical pictures into about 148 dB instead of infinity.
    return 10 * std::log10(255.0 * 255.0 / std::max(mean, 1e-10));
}

double soundSnr(const std::vector<int16_t> &source, const std::vector<int16_t> &decoded) {
    const size_t count = std::min(source.size(), decoded.size());
    // When there are 4096 values or fewer, all of them are used.
    const size_t used = count > 4096 ? count - 4096 : count;
    double power = 0, noise = 0;
    for (size_t i = 0; i < used; ++i) {
        const double difference = double(source[i]) - decoded[i];
        power += double(source[i]) * source[i];
        noise += difference * difference;
    }
    // Both sums are floored, so silence against silence gives 0 dB.
    return 10 * std::log10(std::max(power, 1e-10) / std::max(noise, 1e-10));
}

void PsnrSeries::add(uint32_t frame, double psnr) {
    sum += psnr;
    ++count;
    // lowest starts at 1e9, so the first frame always sets it. On a tie the earlier frame is kept.
    if (psnr < lowest) {
        lowest = psnr;
        lowestFrame = frame;
    }
}

}  // namespace verify
