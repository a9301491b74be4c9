// Raw pictures: a file of 32-bit pixels (blue, green, red, alpha), frame
// after frame with no header, named "bgra:WxH:file".
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "media/input/image_file.h"
#include "media/input/name_text.h"
#include "media/input/video_input.h"

namespace qel::media::input {

namespace {

// Frames are cut from one headerless file by position: frame i starts at i times the frame size.
class RawInput : public VideoInput {
public:
    ~RawInput() override { release(); }

    bool open(const std::string &text, std::string &error) {
        // bgra:WxH:file
        const size_t sizeStart = text.find(':') + 1;
        // For "bgra:640x480:clip.raw", the size text runs from index 5, after the first ':', up to
        // the second ':' at index 12. The file name is everything after that, so the file name may
        // itself contain ':'.
        const size_t fileStart = text.find(':', sizeStart);
        if (fileStart == std::string::npos ||
            !parseSizeText(std::string_view(text).substr(sizeStart, fileStart - sizeStart), width_,
                           height_)) {
            error = "'" + text + "': raw pictures are named bgra:WIDTHxHEIGHT:file";
            return false;
        }
        name_ = text;
        file_ = text.substr(fileStart + 1);
        std::string reason;
        // The size is limited before the file is looked at and before any frame size is derived
        // from it.
        if (!pictureSizeAllowed(width_, height_, reason)) {
            error = fileError(text, reason);
            return false;
        }
        struct stat info;
        if (::stat(file_.c_str(), &info) != 0) {
            error = fileError(file_, std::strerror(errno));
            return false;
        }
        // A 640x480 frame is 1228800 bytes, so a 3686400-byte file holds 3 frames. An empty file,
        // or a size that leaves a remainder, is refused.
        const uint64_t frameBytes = uint64_t(width_) * height_ * 4;
        const uint64_t size = uint64_t(info.st_size);
        if (size == 0 || size % frameBytes != 0) {
            error = fileError(file_, "its size (" + std::to_string(size) +
                                         " bytes) is not a whole number of " +
                                         sizeText(width_, height_) + " pictures");
            return false;
        }
        if (size / frameBytes > kMaxFrames) {
            error = fileError(file_, "more than " + std::to_string(kMaxFrames) + " frames");
            return false;
        }
        frameCount_ = uint32_t(size / frameBytes);
        originalBytes_ = size;
        return true;
    }

    bool readFrame(uint32_t index, Picture &picture, std::string &error) override {
        if (!hasFrame(index, error)) return false;
        // The stream is opened on the first read and kept for later frames. A failed fopen is
        // reported as an unreadable frame.
        if (!stream_) stream_ = std::fopen(file_.c_str(), "rb");
        // The picture is sized before reading, so after a failure it holds zeros or a partly read
        // frame.
        picture.resize(width_, height_);
        const uint64_t frameBytes = picture.bgra.size();
        // A short read, for example from a file shortened after open, fails the whole frame.
        if (!stream_ || fseeko(stream_, off_t(frameBytes * index), SEEK_SET) != 0 ||
            std::fread(picture.bgra.data(), 1, frameBytes, stream_) != frameBytes) {
            error = fileError(file_, "frame " + std::to_string(index) + " cannot be read");
            return false;
        }
        return true;
    }

    // Closing the stream and clearing stream_ lets a later readFrame reopen the file. The
    // destructor uses this same step.
    void release() override {
        if (stream_) std::fclose(stream_);
        stream_ = nullptr;
    }

private:
    std::string file_;
    std::FILE *stream_ = nullptr;
};

}  // namespace

std::unique_ptr<VideoInput> openRawBgra(const std::string &text, std::string &error) {
    auto input = std::make_unique<RawInput>();
    if (!input->open(text, error)) return nullptr;
    return input;
}

}  // namespace qel::media::input
