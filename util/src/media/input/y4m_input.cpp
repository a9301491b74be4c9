// YUV4MPEG2 files as inputs. Opening walks the frame lines once and notes
// where each frame's planes start, so frames can be read in any order.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "media/input/image_file.h"
#include "media/input/video_input.h"
#include "media/input/y4m_format.h"

namespace qel::media::input {

namespace {

// Header and frame lines longer than this are refused.
constexpr size_t kMaxLine = 4096;

// `open` scans the file once and records the byte offset of each frame's planes in `offsets_`,
// then closes the file. `readFrame` reopens it when needed, seeks to an offset and converts the
// planes read into `planes_`. `release` closes it again, and the destructor also calls `release`.
class Y4mInput : public VideoInput {
public:
    ~Y4mInput() override { release(); }

    bool open(const std::string &name, std::string &error) {
        name_ = name;
        // The file stays open for the scan; `release` at the end of `open` closes it.
        if (!openFile(error)) return false;
        std::string line;
        if (!readLine(line)) {
            error = fileError(name, "not a YUV4MPEG2 stream");
            return false;
        }
        std::string reason;
        if (!parseY4mHeader(line, format_, reason)) {
            error = fileError(name, reason);
            return false;
        }
        width_ = format_.width;
        height_ = format_.height;
        // An unknown rate passes on as 0/0.
        rate_ = {format_.rateNum, format_.rateDen};
        const uint64_t frameBytes = format_.frameBytes();
        for (;;) {
            if (!readLine(line)) {
                // End of file with nothing read after the last frame is the normal end. A last
                // line without '\n' ends at EOF with text in `line`, and an overlong line stops
                // before EOF; both are reported as damage.
                if (std::feof(file_) && line.empty()) break;  // the end, between frames
                error = fileError(name, "frame " + std::to_string(offsets_.size()) +
                                            ": its frame line is damaged or cut short");
                return false;
            }
            if (!isY4mFrameLine(line)) {
                error = fileError(name, "frame " + std::to_string(offsets_.size()) +
                                            " does not start with FRAME");
                return false;
            }
            // The planes start right after the frame line's '\n'.
            const off_t start = ftello(file_);
            // Seeking past the end of a file does not fail, so the position is compared with the
            // file size to catch a short last frame.
            if (start < 0 || fseeko(file_, off_t(frameBytes), SEEK_CUR) != 0 ||
                ftello(file_) > fileSize_) {
                error =
                    fileError(name, "frame " + std::to_string(offsets_.size()) + " is cut short");
                return false;
            }
            // Checked before the frame is added, so at most `kMaxFrames` frames are accepted.
            if (offsets_.size() >= kMaxFrames) {
                error = fileError(name, "more than " + std::to_string(kMaxFrames) + " frames");
                return false;
            }
            offsets_.push_back(uint64_t(start));
        }
        if (offsets_.empty()) {
            error = fileError(name, "the stream holds no frames");
            return false;
        }
        frameCount_ = uint32_t(offsets_.size());
        // Counts plane bytes only, not the header or frame lines.
        originalBytes_ = frameBytes * frameCount_;
        release();
        return true;
    }

    bool readFrame(uint32_t index, Picture &picture, std::string &error) override {
        if (!hasFrame(index, error)) return false;
        // Reopens the file after `release` or after `open` closed it.
        if (!file_ && !openFile(error)) return false;
        // Same size on every read, so after the first read the buffer is not reallocated.
        planes_.resize(size_t(format_.frameBytes()));
        if (fseeko(file_, off_t(offsets_[index]), SEEK_SET) != 0 ||
            std::fread(planes_.data(), 1, planes_.size(), file_) != planes_.size()) {
            error = fileError(name_, "frame " + std::to_string(index) + " cannot be read");
            return false;
        }
        y4mToPicture(format_, planes_.data(), picture);
        return true;
    }

    void release() override {
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }

private:
    // Records the file size that `open` uses to catch frames cut short; on failure the file is
    // closed and the reason comes from `errno`.
    bool openFile(std::string &error) {
        file_ = std::fopen(name_.c_str(), "rb");
        if (!file_ || fseeko(file_, 0, SEEK_END) != 0 || (fileSize_ = ftello(file_)) < 0 ||
            fseeko(file_, 0, SEEK_SET) != 0) {
            error = fileError(name_, std::strerror(errno));
            release();
            return false;
        }
        return true;
    }

    // One line without its '\n'; false at the end of the file or for a line
    // that is too long or has no end.
    bool readLine(std::string &line) {
        // Only '\n' is removed; a '\r' before it stays in the line, so such a frame line fails
        // `isY4mFrameLine`.
        line.clear();
        for (;;) {
            const int c = std::fgetc(file_);
            if (c == EOF) return false;
            if (c == '\n') return true;
            // Tested before appending, so a line of exactly `kMaxLine` characters is accepted.
            if (line.size() >= kMaxLine) return false;
            line.push_back(char(c));
        }
    }

    std::FILE *file_ = nullptr;
    off_t fileSize_ = 0;
    Y4mFormat format_;
    std::vector<uint64_t> offsets_;
    std::vector<uint8_t> planes_;
};

}  // namespace

// Null with `error` set when the header, a frame line or a frame's length is refused.
std::unique_ptr<VideoInput> openY4m(const std::string &name, std::string &error) {
    auto input = std::make_unique<Y4mInput>();
    if (!input->open(name, error)) return nullptr;
    return input;
}

}  // namespace qel::media::input
