// Sound files through libsndfile, from a file or from memory.
#include <sndfile.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "media/input/builtin_clip.h"
#include "media/input/image_file.h"
#include "media/input/sound_input.h"

namespace qel::media::input {

namespace {

// Bytes in memory read through libsndfile's virtual file interface.
struct MemoryFile {
    // Points at the caller's bytes, which must outlive the input.
    const uint8_t *data;
    sf_count_t size;
    // The read offset, kept from 0 to size by memorySeek and memoryRead.
    sf_count_t position = 0;
};

sf_count_t memoryLength(void *user) {
    return static_cast<MemoryFile *>(user)->size;
}

sf_count_t memorySeek(sf_count_t offset, int whence, void *user) {
    auto *file = static_cast<MemoryFile *>(user);
    // SEEK_CUR counts from the current position; any other whence counts from the end.
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->position : file->size;
    const sf_count_t target = base + offset;
    // A seek before the start or past the end returns -1 and leaves the position unchanged.
    if (target < 0 || target > file->size) return -1;
    file->position = target;
    return target;
}

sf_count_t memoryRead(void *buffer, sf_count_t count, void *user) {
    auto *file = static_cast<MemoryFile *>(user);
    const sf_count_t left = file->size - file->position;
    // Reads are clamped to the bytes left, so a read at the end returns 0.
    if (count > left) count = left;
    if (count <= 0) return 0;
    std::memcpy(buffer, file->data + file->position, size_t(count));
    file->position += count;
    return count;
}

// The input is opened for reading only, so writes accept nothing.
sf_count_t memoryWrite(const void *, sf_count_t, void *) {
    return 0;
}
sf_count_t memoryTell(void *user) {
    return static_cast<MemoryFile *>(user)->position;
}

// Owns a libsndfile handle opened from a file name or from memory. seek and read then pass through
// to that handle.
class SndfileSound : public SoundInput {
public:
    ~SndfileSound() override {
        if (file_) sf_close(file_);
    }

    bool open(const std::string &name, const uint8_t *data, size_t size, std::string &error) {
        name_ = name;
        SF_INFO info;
        std::memset(&info, 0, sizeof info);
        if (data) {
            memory_ = {data, sf_count_t(size)};
            // One callback table serves every instance, because each call reaches its own
            // MemoryFile through the user pointer. libsndfile keeps &memory_, so this object must
            // stay in place while the handle is open.
            static SF_VIRTUAL_IO io = {memoryLength, memorySeek, memoryRead, memoryWrite,
                                       memoryTell};
            file_ = sf_open_virtual(&io, SFM_READ, &info, &memory_);
        } else {
            struct stat status;
            // When a file cannot be stat-ed, the system's reason (such as a missing file) is
            // reported instead of libsndfile's.
            if (::stat(name.c_str(), &status) != 0) {
                error = fileError(name, std::strerror(errno));
                return false;
            }
            file_ = sf_open(name.c_str(), SFM_READ, &info);
        }
        if (!file_) {
            // Given a null handle, sf_strerror reports the most recent open failure.
            error = fileError(name, std::string("not a sound file this tool reads (") +
                                        sf_strerror(nullptr) + ")");
            return false;
        }
        // Channels must be 1 to kMaxSoundChannels and the rate 1 to kMaxSampleRate; a negative
        // frame count is refused.
        if (info.channels < 1 || uint32_t(info.channels) > kMaxSoundChannels ||
            info.samplerate < 1 || uint32_t(info.samplerate) > kMaxSampleRate || info.frames < 0) {
            error = fileError(name, "unsupported sound format (" + std::to_string(info.channels) +
                                        " channels at " + std::to_string(info.samplerate) + " Hz)");
            return false;
        }
        const int subtype = info.format & SF_FORMAT_SUBMASK;
        // 8-bit PCM and the a-law and u-law codings are reported as 8 bits; every other subtype is
        // reported as 16.
        const bool eightBit = subtype == SF_FORMAT_PCM_S8 || subtype == SF_FORMAT_PCM_U8 ||
                              subtype == SF_FORMAT_ULAW || subtype == SF_FORMAT_ALAW;
        format_ = {uint32_t(info.samplerate), uint32_t(info.channels), eightBit ? 8u : 16u};
        frames_ = uint64_t(info.frames);
        return true;
    }

    bool seek(uint64_t frame, std::string &error) override {
        // A seek at or beyond the last frame marks the end without calling libsndfile, so read
        // then returns 0.
        if (frame >= frames_) {
            atEnd_ = true;
            return true;
        }
        atEnd_ = false;
        if (sf_seek(file_, sf_count_t(frame), SEEK_SET) < 0) {
            error = fileError(name_, "cannot move to sample " + std::to_string(frame));
            return false;
        }
        return true;
    }

    int64_t read(float *samples, size_t count, std::string &error) override {
        if (atEnd_) return 0;
        const sf_count_t got = sf_readf_float(file_, samples, sf_count_t(count));
        // Zero frames with no library error is a plain end of the sound, not a failure.
        if (got < 0 || (got == 0 && sf_error(file_) != SF_ERR_NO_ERROR)) {
            error = fileError(name_, sf_strerror(file_));
            return -1;
        }
        return got;
    }

private:
    SNDFILE *file_ = nullptr;
    MemoryFile memory_{nullptr, 0};
    bool atEnd_ = false;
};

// The built-in clip's tone, computed frame by frame: stereo, 16 bits, at kBuiltinSampleRate, and
// seconds times that rate frames long.
class BuiltinSound : public SoundInput {
public:
    explicit BuiltinSound(const std::string &name, const BuiltinClip &clip) {
        name_ = name;
        format_ = {kBuiltinSampleRate, 2, 16};
        frames_ = uint64_t(clip.seconds) * kBuiltinSampleRate;
    }
    bool seek(uint64_t frame, std::string &) override {
        next_ = frame;
        return true;
    }
    int64_t read(float *samples, size_t count, std::string &) override {
        size_t done = 0;
        // Each frame fills a left and a right sample. Reading stops at frames_, so after a seek
        // past the end nothing is read.
        for (; done < count && next_ < frames_; done++, next_++)
            builtinSample(next_, samples[2 * done], samples[2 * done + 1]);
        return int64_t(done);
    }

private:
    uint64_t next_ = 0;
};

}  // namespace

std::unique_ptr<SoundInput> openSoundInput(const std::string &name, std::string &error) {
    // Built-in clip names are handled before any file lookup, so such a name is never opened as a
    // file.
    if (isBuiltinClipName(name)) {
        BuiltinClip clip;
        if (!parseBuiltinClip(name, clip, error)) return nullptr;
        return std::make_unique<BuiltinSound>(name, clip);
    }
    auto sound = std::make_unique<SndfileSound>();
    if (!sound->open(name, nullptr, 0, error)) return nullptr;
    return sound;
}

std::unique_ptr<SoundInput> openSoundMemory(const uint8_t *data, size_t size,
                                            const std::string &name, std::string &error) {
    auto sound = std::make_unique<SndfileSound>();
    if (!sound->open(name, data, size, error)) return nullptr;
    return sound;
}

}  // namespace qel::media::input
