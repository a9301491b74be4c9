/*
 * Checks the nine raw integers of a sound source and copies them into a SoundParameters. Each
 * value is tested in turn with zeroOrWithin or oneOf, and the first failure writes a message
 * naming the parameter and its switch into error and stops, so only one problem is reported. After
 * the copy, a nonzero end must lie strictly after the start.
 */
#include "sound/sound_parameters.h"

#include <initializer_list>

namespace qel::sound {

namespace {

// value must be 0 or lie in [low, high]; what describes the parameter.
bool zeroOrWithin(int32_t value, int64_t low, int64_t high, const char *what, std::string &error) {
    // Zero always passes and stands for the default. The bounds are 64-bit, so callers can pass
    // products like int64_t{kMaxRate} * 8 without narrowing.
    if (value == 0 || (value >= low && value <= high)) return true;
    error = "Error: " + std::string(what) + " must be 0 or " + std::to_string(low) + " to " +
            std::to_string(high) + ", not " + std::to_string(value) + ".";
    return false;
}

bool oneOf(int32_t value, std::initializer_list<int32_t> allowed, const char *what,
           std::string &error) {
    for (int32_t a : allowed)
        if (value == a) return true;
    std::string list;
    // Separates entries with commas, so {0, 8, 16} gives "0, 8, 16".
    for (int32_t a : allowed) list += (list.empty() ? "" : ", ") + std::to_string(a);
    error = "Error: " + std::string(what) + " must be one of " + list + ", not " +
            std::to_string(value) + ".";
    return false;
}

}  // namespace

bool readParameters(const int32_t (&values)[9], SoundParameters &p, std::string &error) {
    // For s5, s6 and s8 the top bound is the largest int32_t, so those checks reject only negative
    // values.
    const int32_t most = INT32_MAX;
    // The || chain stops at the first failing check, so error holds only that check's message.
    if (!zeroOrWithin(values[0], 1, kMaxRate, "the output rate (/r)", error) ||
        !oneOf(values[1], {0, 8, 16}, "the output bits (/b)", error) ||
        !oneOf(values[2], {0, 1, 2}, "the output channels (/c)", error) ||
        !zeroOrWithin(values[3], 1, kMaxRate, "the input rate (/d)", error) ||
        !zeroOrWithin(values[4], 1, most, "the start in milliseconds (/s)", error) ||
        !zeroOrWithin(values[5], 1, most, "the end in milliseconds (/e)", error) ||
        !zeroOrWithin(values[6], 8, int64_t{kMaxRate} * 8, "the data rate in bits per second (/u)",
                      error) ||
        !zeroOrWithin(values[7], 1, most, "the bytes to skip (/k)", error) ||
        !oneOf(values[8], {0, 1, 2, 3, 4}, "the headerless input format (/y)", error))
        return false;
    // Every value has passed a check that excludes negatives, so each cast to uint32_t keeps the
    // number.
    p.outputRate = static_cast<uint32_t>(values[0]);
    p.outputBits = static_cast<uint32_t>(values[1]);
    p.outputChannels = static_cast<uint32_t>(values[2]);
    p.inputRate = static_cast<uint32_t>(values[3]);
    p.startMs = static_cast<uint32_t>(values[4]);
    p.endMs = static_cast<uint32_t>(values[5]);
    p.dataBitsPerSecond = static_cast<uint32_t>(values[6]);
    p.skipBytes = static_cast<uint32_t>(values[7]);
    p.headerless = static_cast<uint32_t>(values[8]);
    // An end of 0 means the input's end and always passes; /s500 with /e500 fails because the
    // piece would be empty.
    if (p.endMs != 0 && p.endMs <= p.startMs) {
        error = "Error: the end (/e" + std::to_string(p.endMs) + ") must lie after the start (/s" +
                std::to_string(p.startMs) + ").";
        return false;
    }
    return true;
}

}  // namespace qel::sound
