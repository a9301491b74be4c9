// Picture input: every source of frames the suite's tools read, behind one
// interface. Input names:
//   name.png / .jpg / .jpeg / .bmp / .tga   one still picture (one frame)
//   img????.png*1-20                          a sequence pattern of pictures
//   name.y4m                                  a YUV4MPEG2 stream
//   name.lst / .list                          a list file of any of these
//   bgra:640x480:name                         raw 32-bit pixels (blue, green,
//                                             red, alpha), frame after frame
//   builtin:clip[:WxH[:seconds]]              a generated test clip (30 frames
//                                             per second; 320x240, 3 seconds)
// Every frame of an input has the same size; opening checks what it can (a
// sequence's members exist and agree in size), reading checks the rest.
// Errors are one line and name the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/input/picture.h"

namespace qel::media::input {

// The most frames an input may hold.
inline constexpr uint32_t kMaxFrames = 10000000;

struct FrameRate {
    uint32_t num = 0, den = 0;  // frames per second = num / den; 0/0 when unknown
    bool known() const { return num != 0 && den != 0; }
};

class VideoInput {
public:
    virtual ~VideoInput() = default;

    const std::string &name() const { return name_; }
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    uint32_t frameCount() const { return frameCount_; }
    FrameRate rate() const { return rate_; }
    // Bytes the frames take in the input's own form (files, planes or
    // pixels), for rates given as a share of the original.
    uint64_t originalBytes() const { return originalBytes_; }

    // Frame index (0 to frameCount() - 1) into picture.
    virtual bool readFrame(uint32_t index, Picture &picture, std::string &error) = 0;
    // Closes files kept open between reads; the next read opens them again.
    virtual void release() {}

protected:
    // False with a reason when index is not one of the input's frames.
    bool hasFrame(uint32_t index, std::string &error) const;

    std::string name_;
    uint32_t width_ = 0, height_ = 0, frameCount_ = 0;
    FrameRate rate_;
    uint64_t originalBytes_ = 0;
};

std::unique_ptr<VideoInput> openVideoInput(const std::string &name, std::string &error);

// The inputs by kind (openVideoInput chooses among them by the name).
std::unique_ptr<VideoInput> openPictureFile(const std::string &name, std::string &error);
std::unique_ptr<VideoInput> openPictureSequence(const std::string &pattern, std::string &error);
std::unique_ptr<VideoInput> openY4m(const std::string &name, std::string &error);
std::unique_ptr<VideoInput> openRawBgra(const std::string &text, std::string &error);
std::unique_ptr<VideoInput> openBuiltinClip(const std::string &text, std::string &error);
std::unique_ptr<VideoInput> openListFile(const std::string &name, std::string &error);

// The sound file that goes with a picture input by default: the input's
// name with the extension ".wav" and its '?' removed (img????.png*1-20 gives
// img.wav, clip.y4m clip.wav); for the built-in clip, its own sound name.
std::string companionSoundName(const std::string &videoName);

}  // namespace qel::media::input
