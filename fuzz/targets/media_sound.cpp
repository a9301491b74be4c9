// Fuzz target: sound files in memory through libsndfile, read whole through
// the converter to a target chosen by the first byte (rate, channels, bits).
#include <cstdint>
#include <string>
#include <vector>

#include "media/input/sound_input.h"

using namespace qel::media::input;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    std::string error;
    auto source = openSoundMemory(data + 1, size - 1, "fuzz.wav", error);
    if (!source) return 0;
    static const uint32_t kRates[] = {8000, 11025, 22050, 44100};
    const SoundFormat target{data[0] & 4 ? kRates[data[0] & 3] : source->format().sampleRate,
                             data[0] & 8 ? 2u : 1u, data[0] & 16 ? 8u : 16u};
    const uint64_t start = data[0] & 32 ? 7 : 0;
    SoundConverter converter;
    if (!converter.open(std::move(source), target, start, error)) return 0;
    std::vector<int16_t> samples(512 * 2);
    // A bounded amount: a header may claim hours of sound.
    for (int chunk = 0; chunk < 64 && converter.read(samples.data(), 512) > 0; chunk++) {
    }
    return 0;
}
