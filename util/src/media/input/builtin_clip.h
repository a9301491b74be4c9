// The built-in test clip, "builtin:clip[:WxH[:seconds]]": moving pictures at
// 30 frames per second (320x240 and 3 seconds unless the name says otherwise)
// and a stereo tone at 22050 Hz of the same length. Everything is computed
// from the frame or sample number, so the clip is the same on every run.
#pragma once

#include <cstdint>
#include <string>

#include "media/input/picture.h"

namespace qel::media::input {

inline constexpr uint32_t kBuiltinRate = 30;
inline constexpr uint32_t kBuiltinSampleRate = 22050;

struct BuiltinClip {
    uint32_t width = 320, height = 240, seconds = 3;
    uint32_t frames() const { return seconds * kBuiltinRate; }
};

bool isBuiltinClipName(const std::string &name);
bool parseBuiltinClip(const std::string &name, BuiltinClip &clip, std::string &error);

void drawBuiltinFrame(const BuiltinClip &clip, uint32_t frame, Picture &picture);
// Sample frame number sample of the stereo tone, left and right, in -1..1.
void builtinSample(uint64_t sample, float &left, float &right);

}  // namespace qel::media::input
