// Still pictures as inputs: one picture (one frame), or the members of a
// sequence pattern (one frame each).
#include <sys/stat.h>

#include "media/input/image_file.h"
#include "media/input/sequence_pattern.h"
#include "media/input/video_input.h"

namespace qel::media::input {

namespace {

// Serves one picture, or each member of a pattern, as the frames of a single input. open checks
// every member's size up front, and readFrame decodes a member only when it is asked for.
class PictureSequence : public VideoInput {
public:
    // A single picture when pattern is null.
    bool open(const std::string &name, const SequencePattern *pattern, std::string &error) {
        name_ = name;
        if (pattern) pattern_ = *pattern;
        single_ = pattern == nullptr;
        // A single picture is one frame. A pattern whose last number is below its first, such as
        // *20-1, counts zero and is refused below.
        const uint64_t count = single_ ? 1 : pattern_.count();
        if (count == 0) {
            error = "'" + name + "' names no pictures (its last number is below its first)";
            return false;
        }
        if (count > kMaxFrames) {
            error = "'" + name + "' names more than " + std::to_string(kMaxFrames) + " pictures";
            return false;
        }
        frameCount_ = uint32_t(count);
        // Every member must be there and of the first one's size.
        for (uint32_t i = 0; i < frameCount_; i++) {
            const std::string member = memberName(i);
            uint32_t w = 0, h = 0;
            uint64_t bytes = 0;
            // Every member is probed at open, so a missing member or a size mismatch fails here
            // rather than partway through. The probed byte counts are summed into originalBytes_.
            if (!probeImageFile(member, w, h, bytes, error)) return false;
            if (i == 0) {
                width_ = w;
                height_ = h;
            } else if (w != width_ || h != height_) {
                error = "'" + member + "' is " + sizeText(w, h) + ", but '" + memberName(0) +
                        "' is " + sizeText(width_, height_) +
                        ": a sequence's pictures must agree in size";
                return false;
            }
            originalBytes_ += bytes;
        }
        return true;
    }

    bool readFrame(uint32_t index, Picture &picture, std::string &error) override {
        if (!hasFrame(index, error)) return false;
        const std::string member = memberName(index);
        if (!readImageFile(member, picture, error)) return false;
        // A member is read from disk at each request, so a file replaced after open by a picture
        // of another size is caught here and not handed on.
        if (picture.width != width_ || picture.height != height_) {
            error = "'" + member + "' is " + sizeText(picture.width, picture.height) +
                    ", but the input's pictures are " + sizeText(width_, height_);
            return false;
        }
        return true;
    }

private:
    std::string memberName(uint32_t index) const {
        return single_ ? name_ : pattern_.member(pattern_.first + index);
    }

    SequencePattern pattern_;
    bool single_ = true;
};

}  // namespace

std::unique_ptr<VideoInput> openPictureFile(const std::string &name, std::string &error) {
    auto input = std::make_unique<PictureSequence>();
    // With no pattern, the name itself is the one frame.
    if (!input->open(name, nullptr, error)) return nullptr;
    return input;
}

std::unique_ptr<VideoInput> openPictureSequence(const std::string &text, std::string &error) {
    SequencePattern pattern;
    if (!parseSequencePattern(text, pattern, error)) return nullptr;
    // A pattern without '*' parses but carries no range. This function has no /S or /E to supply
    // one, so the pattern is refused.
    if (!pattern.hasRange) {
        error = "'" + text + "': a sequence pattern needs its range, as in img????.png*1-20";
        return nullptr;
    }
    auto input = std::make_unique<PictureSequence>();
    if (!input->open(text, &pattern, error)) return nullptr;
    return input;
}

}  // namespace qel::media::input
