// List files as inputs: the entries one after another, each limited to its
// /S to /E frames and repeated as the list says. Names in a list are taken
// relative to the list file's folder, or to the working folder when they
// are not found there.
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <vector>

#include "media/input/list_file.h"
#include "media/input/video_input.h"

namespace qel::media::input {

namespace {

// Segments are appended with increasing start values; readFrame's binary search depends on that
// order.
struct Segment {
    std::shared_ptr<VideoInput> input;
    uint32_t first = 0;  // the input's first frame used
    uint64_t start = 0;  // the list's frame number of that first frame
};

bool exists(const std::string &name) {
    struct stat info;
    return ::stat(name.c_str(), &info) == 0;
}

// Keeps the trailing slash. A name with no slash gives "", and then list entries are resolved only
// against the working folder.
std::string folderOf(const std::string &name) {
    const size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

class ListInput : public VideoInput {
public:
    // Reads the whole list once, at open time; the reader answers 0 after its last line.
    bool open(const std::string &name, std::string &error) {
        name_ = name;
        ListFileReader reader;
        if (!reader.open(name, error)) return false;
        const std::string folder = folderOf(name);
        std::map<std::string, std::shared_ptr<VideoInput>> opened;
        uint64_t total = 0;
        ListEntry entry;
        for (;;) {
            const int got = reader.next(entry);
            if (got < 0) {
                error = reader.error();
                return false;
            }
            if (got == 0) break;
            const std::string where = "'" + name + "', line " + std::to_string(entry.line) + ": ";
            std::string resolved = entry.name;
            // A relative name is used inside the list's folder only if it exists there; otherwise
            // it is left as written.
            if (!folder.empty() && entry.name[0] != '/' && exists(folder + entry.name))
                resolved = folder + entry.name;
            if (isListFileName(resolved)) {
                error = where + "a list file cannot name another list file";
                return false;
            }
            // operator[] inserts an empty pointer for a new name, so every entry naming the same
            // resolved file shares one opened input.
            std::shared_ptr<VideoInput> &input = opened[resolved];
            if (!input) {
                input = openVideoInput(resolved, error);
                if (!input) {
                    error = where + error;
                    return false;
                }
                input->release();
            }
            // The first input fixes the list's size, and every later input must match it.
            if (segments_.empty()) {
                width_ = input->width();
                height_ = input->height();
            } else if (input->width() != width_ || input->height() != height_) {
                error = where + "'" + entry.name + "' is " +
                        sizeText(input->width(), input->height()) +
                        ", but the list's first input is " + sizeText(width_, height_) +
                        ": a list's inputs must agree in size";
                return false;
            }
            // The rate comes from the first input that knows its rate.
            if (!rate_.known()) rate_ = input->rate();
            // /S and /E: 0 means not given.
            const uint32_t count = input->frameCount();
            const uint32_t first = entry.start > 0 ? uint32_t(entry.start) : 0;
            // When /E is absent, the range runs to the input's last frame. With 0 frames, count -
            // 1 wraps around, but the check first >= count refuses the entry anyway.
            const uint32_t last = entry.end > 0 ? uint32_t(entry.end) : count - 1;
            if (entry.start < 0 || entry.end < 0 || first >= count || last >= count ||
                last < first) {
                error = where + "the range /S" + std::to_string(entry.start) + " /E" +
                        std::to_string(entry.end) + " does not lie within the " +
                        std::to_string(count) + " frames of '" + entry.name + "'";
                return false;
            }
            // start is the running total before this entry. For entries of 10 and 5 frames, the
            // starts are 0 and 10 and the total is 15.
            segments_.push_back({input, first, total});
            total += uint64_t(last) - first + 1;
            // Checked after each entry, so the total is caught before it can exceed what
            // frameCount_ holds.
            if (total > kMaxFrames) {
                error = "'" + name + "': the list holds more than " + std::to_string(kMaxFrames) +
                        " frames";
                return false;
            }
            // Takes the share of the input's bytes that this entry uses: 25 of 100 frames of an
            // input counting 1,000,000 bytes adds 250,000.
            originalBytes_ += input->originalBytes() * (uint64_t(last) - first + 1) / count;
        }
        if (segments_.empty()) {
            error = "'" + name + "': the list names no inputs";
            return false;
        }
        frameCount_ = uint32_t(total);
        return true;
    }

    bool readFrame(uint32_t index, Picture &picture, std::string &error) override {
        if (!hasFrame(index, error)) return false;
        // upper_bound finds the first segment starting after index, so the segment before it holds
        // the frame. With starts 0 and 10, index 12 reads frame first + 2 of the second segment.
        const auto after = std::upper_bound(
            segments_.begin(), segments_.end(), uint64_t(index),
            [](uint64_t frame, const Segment &segment) { return frame < segment.start; });
        const Segment &segment = *(after - 1);
        // The previous input is released when reading moves on to a different input.
        if (current_ && current_ != segment.input.get()) current_->release();
        current_ = segment.input.get();
        return segment.input->readFrame(segment.first + uint32_t(index - segment.start), picture,
                                        error);
    }

    void release() override {
        if (current_) current_->release();
        current_ = nullptr;
    }

private:
    std::vector<Segment> segments_;
    // Does not own the input it points to; that input is held by a Segment in segments_.
    VideoInput *current_ = nullptr;
};

}  // namespace

std::unique_ptr<VideoInput> openListFile(const std::string &name, std::string &error) {
    auto input = std::make_unique<ListInput>();
    if (!input->open(name, error)) return nullptr;
    return input;
}

}  // namespace qel::media::input
