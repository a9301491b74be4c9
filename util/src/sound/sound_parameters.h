// The nine parameters of a sound source, checked and named.
#pragma once

#include <cstdint>
#include <string>

namespace qel::sound {

constexpr uint32_t kMaxRate = 1000000;
constexpr uint32_t kHeaderlessDefaultRate = 22050;

struct SoundParameters {
    uint32_t outputRate = 0;         // s1: 0 = the input's
    uint32_t outputBits = 0;         // s2: 0, 8 or 16
    uint32_t outputChannels = 0;     // s3: 0, 1 or 2
    uint32_t inputRate = 0;          // s4: 0 = as the file says
    uint32_t startMs = 0;            // s5
    uint32_t endMs = 0;              // s6: 0 = the input's end
    uint32_t dataBitsPerSecond = 0;  // s7: nonzero = non-sound data
    uint32_t skipBytes = 0;          // s8
    uint32_t headerless = 0;         // s9: 0, or 1 to 4 (8/16-bit, mono/stereo)
};

// Checks s1 to s9; false, with a message for the user, when one is out of
// range.
bool readParameters(const int32_t (&values)[9], SoundParameters &parameters, std::string &error);

}  // namespace qel::sound
