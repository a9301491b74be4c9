/*
 * Opens sound files for reading through libsndfile, either by their headers or, for headerless
 * data, as raw samples. The raw path reads through a virtual I/O layer over a stdio file that
 * hides the skipped leading bytes. Both paths record the rate, channels, a width of 8 or 16 bits
 * and a frame count, then seek to the first frame. seek positions count from firstFrame_, and read
 * returns frames as 16-bit values. The destructor closes the libsndfile handle before the stdio
 * file it reads from.
 */
#include "sound/sound_input.h"

#include <algorithm>

namespace qel::sound {

// libsndfile's view of a headerless file: the file from the skipped bytes on.
struct HeaderlessIo {
    static SoundInput &input(void *data) { return *static_cast<SoundInput *>(data); }

    // The length leaves out the skipped bytes, so libsndfile sees a file that starts at
    // rawOffset_.
    static sf_count_t length(void *data) { return input(data).rawSize_ - input(data).rawOffset_; }

    static sf_count_t seek(sf_count_t offset, int whence, void *data) {
        SoundInput &in = input(data);
        int64_t base = 0;
        if (whence == SEEK_CUR) base = tell(data);
        if (whence == SEEK_END) base = length(data);
        // The target is clamped to the virtual file: with a length of 100, SEEK_END plus 10 lands
        // at 100.
        const int64_t target = std::clamp<int64_t>(base + offset, 0, length(data));
        // Adding rawOffset_ turns the virtual position back into a position in the real file.
        if (fseeko(in.raw_, static_cast<off_t>(in.rawOffset_ + target), SEEK_SET) != 0) return -1;
        return target;
    }

    static sf_count_t read(void *buffer, sf_count_t count, void *data) {
        return static_cast<sf_count_t>(
            std::fread(buffer, 1, static_cast<size_t>(count), input(data).raw_));
    }

    // The file is read-only, so writes report zero bytes.
    static sf_count_t write(const void *, sf_count_t, void *) { return 0; }

    static sf_count_t tell(void *data) {
        SoundInput &in = input(data);
        return static_cast<sf_count_t>(ftello(in.raw_)) - in.rawOffset_;
    }
};

namespace {

// Bytes one sample takes in the file, for skipping by bytes.
uint32_t sampleBytes(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_ULAW:
        case SF_FORMAT_ALAW:
            return 1;
        case SF_FORMAT_PCM_24:
            return 3;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
            return 4;
        case SF_FORMAT_DOUBLE:
            return 8;
        // Any other subformat is counted as 2 bytes per sample.
        default:
            return 2;
    }
}

bool isEightBit(int format) {
    const int sub = format & SF_FORMAT_SUBMASK;
    return sub == SF_FORMAT_PCM_S8 || sub == SF_FORMAT_PCM_U8;
}

}  // namespace

SoundInput::~SoundInput() {
    if (file_) sf_close(file_);
    if (raw_) std::fclose(raw_);
}

bool SoundInput::open(const std::string &name, const InputFormat &format, std::string &error) {
    if (format.headerless != 0) return openHeaderless(name, format, error);
    SF_INFO info{};
    file_ = sf_open(name.c_str(), SFM_READ, &info);
    if (!file_) {
        error = "Error: can't read the sound file " + name + ": " + sf_strerror(nullptr) + ".";
        return false;
    }
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
        error = "Error: the sound file " + name + " describes no usable samples.";
        return false;
    }
    // With clipping on, floating-point data that is out of range saturates when read as 16-bit
    // values instead of wrapping.
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    rate_ = static_cast<uint32_t>(info.samplerate);
    channels_ = static_cast<uint32_t>(info.channels);
    bits_ = isEightBit(info.format) ? 8 : 16;
    const uint64_t frameBytes = uint64_t{sampleBytes(info.format)} * channels_;
    const uint64_t total = static_cast<uint64_t>(info.frames);
    // The skip is rounded down to whole frames and capped at the total. For example, 1000 bytes of
    // stereo 16-bit data (4 bytes per frame) skips 250 frames.
    firstFrame_ = std::min<uint64_t>(format.skipBytes / frameBytes, total);
    frames_ = total - firstFrame_;
    return seekToStart(name, error);
}

bool SoundInput::openHeaderless(const std::string &name, const InputFormat &format,
                                std::string &error) {
    raw_ = std::fopen(name.c_str(), "rb");
    if (!raw_ || fseeko(raw_, 0, SEEK_END) != 0) {
        error = "Error: can't read the file " + name + ".";
        return false;
    }
    rawSize_ = ftello(raw_);
    // Capping the skip at the file size keeps the virtual length from going negative.
    rawOffset_ = std::min<int64_t>(static_cast<int64_t>(format.skipBytes), rawSize_);
    fseeko(raw_, rawOffset_, SEEK_SET);
    io_ = {&HeaderlessIo::length, &HeaderlessIo::seek, &HeaderlessIo::read, &HeaderlessIo::write,
           &HeaderlessIo::tell};
    // headerless values of 3 and above mean 16-bit samples. Even values mean stereo and odd values
    // mean mono.
    const bool sixteen = format.headerless >= 3;
    SF_INFO info{};
    info.samplerate = static_cast<int>(format.headerlessRate);
    info.channels = format.headerless % 2 == 0 ? 2 : 1;
    info.format =
        SF_FORMAT_RAW | SF_ENDIAN_LITTLE | (sixteen ? SF_FORMAT_PCM_16 : SF_FORMAT_PCM_U8);
    // this is passed as the user data, so the HeaderlessIo callbacks reach raw_ and rawOffset_.
    // io_ is a member, so it stays valid while the file is open.
    file_ = sf_open_virtual(&io_, SFM_READ, &info, this);
    if (!file_) {
        error = "Error: can't read the file " + name + " as samples: " + sf_strerror(nullptr) + ".";
        return false;
    }
    rate_ = format.headerlessRate;
    channels_ = static_cast<uint32_t>(info.channels);
    bits_ = sixteen ? 16 : 8;
    // A negative frame count is treated as 0.
    frames_ = static_cast<uint64_t>(std::max<sf_count_t>(info.frames, 0));
    return seekToStart(name, error);
}

bool SoundInput::seekToStart(const std::string &name, std::string &error) {
    // An empty input needs no seek.
    if (frames_ == 0 || seek(0)) return true;
    error = "Error: can't find the first sample of " + name + ".";
    return false;
}

bool SoundInput::seek(uint64_t frame) {
    if (!file_) return false;
    return sf_seek(file_, static_cast<sf_count_t>(firstFrame_ + frame), SEEK_SET) >= 0;
}

size_t SoundInput::read(int16_t *values, size_t count) {
    if (!file_ || count == 0) return 0;
    const sf_count_t got = sf_readf_short(file_, values, static_cast<sf_count_t>(count));
    // A negative result from libsndfile is reported as 0 frames.
    return got > 0 ? static_cast<size_t>(got) : 0;
}

}  // namespace qel::sound
