/*
 * Reads a video's frame index straight from the file with POSIX calls. ReadFrameIndex opens the
 * file through ReadOnlyFile, reads the first 104 bytes as a header and picks the Zarvel or Tavi
 * reader by the first four bytes; the caller's index is replaced only on success. Both readers
 * check the frame rate and frame count before allocating a zero-filled table, so bytes the file
 * lacks read as zero entries. A Zarvel table holds one entry per frame. A Tavi table holds
 * offsets, which become sizes by taking the difference between neighbours while the low flag bits
 * are kept.
 */
#include "frame_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace qel::analysis {

namespace {

constexpr int64_t kTaviHeaderSize = 44;
constexpr int64_t kTaviTrackSize = 12;
constexpr int64_t kZarvelTableOffset = 104;
// The two low bits of an entry hold flags and are masked off to get a size.
constexpr uint32_t kFlagBits = 3;

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string &path) {
        // Non-blocking so that opening a pipe cannot hang; only regular files are read.
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat info {};
        // If fstat fails or the file is not a regular file, the descriptor is closed, so isOpen()
        // is false and the read reports CannotOpen.
        if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
        // A closed file has size 0, so readAt then fills its buffer with zeros only.
        size_ = fd_ >= 0 ? int64_t(info.st_size) : 0;
    }
    ~ReadOnlyFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int64_t size() const { return size_; }

    // Reads count bytes at offset; bytes the file does not have are zero.
    void readAt(int64_t offset, void *buffer, size_t count) const {
        auto *out = static_cast<unsigned char *>(buffer);
        // Zeroing first means a short read, or a read past the end, leaves zeros in the bytes not
        // read.
        std::memset(out, 0, count);
        size_t done = 0;
        // pread may return fewer bytes than asked for, so the loop continues until count is
        // reached, the end of the file is reached, or pread returns 0 or an error.
        while (done < count && offset + int64_t(done) < size_) {
            const ssize_t got = ::pread(fd_, out + done, count - done, offset + int64_t(done));
            if (got <= 0) break;
            done += size_t(got);
        }
    }

    // Reads count little-endian 32-bit values at offset into table.
    void readEntries(int64_t offset, int64_t count, uint32_t *table) const {
        // The readers bound count by frameCountFits, plus one for Tavi, and the table holds more
        // entries than that, so the bytes read fit in it.
        readAt(offset, table, size_t(count) * 4);
        // Each entry is rebuilt from its bytes in place, so the result does not depend on the
        // host's byte order.
        for (int64_t i = 0; i < count; ++i) table[i] = littleEndian(table + i);
    }

private:
    static uint32_t littleEndian(const void *bytes) {
        const auto *b = static_cast<const unsigned char *>(bytes);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }

    int fd_ = -1;
    int64_t size_ = 0;
};

// Assembles a little-endian value at offset. Values with the top bit set come out negative, and
// the readers reject those as counts.
int32_t signedAt(const unsigned char *header, size_t offset) {
    const unsigned char *b = header + offset;
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                   uint32_t(b[3]) << 24);
}

bool isTavi(const unsigned char *magic) {
    // Accepts "TAV" followed by a letter from f to i.
    return std::memcmp(magic, "TAV", 3) == 0 && magic[3] >= 'f' && magic[3] <= 'i';
}

// Every frame has at least a four-byte entry in the file, so a count above
// size / 4 cannot describe it (and would only make the table huge).
bool frameCountFits(int32_t frameCount, const ReadOnlyFile &file) {
    // Example: a 400-byte file allows at most 100 frames.
    return frameCount >= 0 && frameCount <= file.size() / 4;
}

std::vector<uint32_t> zeroTable(const TFrameIndex &index) {
    // Room for the FrameCount + 1 offsets that a Tavi read needs, plus zero entries past the last
    // frame.
    return std::vector<uint32_t>(size_t(index.FrameCount) + size_t(index.FramesPerSecond) + 2, 0);
}

ReadError readZarvel(const ReadOnlyFile &file, const unsigned char *header, TFrameIndex &index) {
    // Only version 4 sets the flag; version 2 keeps whatever ReadFrameIndex carried over.
    if (header[3] == '4') index.HasKeyFlags = true;
    index.FrameCount = signedAt(header, 12);
    const int64_t rate = signedAt(header, 16);
    // A positive rate is multiplied by 100, and a negative one is taken directly as the frame
    // time. Both are computed in 64 bits so that neither step overflows. Example: -3336 gives
    // 3336, and 333 gives 33300.
    const int64_t frameTime = rate >= 0 ? rate * 100 : -rate;
    if (frameTime < 1 || frameTime > std::numeric_limits<int32_t>::max())
        return ReadError::BadFrameRate;
    index.FrameTime = int32_t(frameTime);
    // Integer division: 3336 gives 29 frames per second, and any frame time above 100000 gives 0,
    // which the next line rejects.
    index.FramesPerSecond = int32_t(100000u / uint32_t(frameTime));
    if (index.FramesPerSecond == 0) return ReadError::BadFrameRate;
    if (!frameCountFits(index.FrameCount, file)) return ReadError::BadHeader;
    index.Entries = zeroTable(index);
    // The FrameCount size entries start right after the 104-byte header.
    file.readEntries(kZarvelTableOffset, index.FrameCount, index.Entries.data());
    return ReadError::None;
}

ReadError readTavi(const ReadOnlyFile &file, const unsigned char *header, TFrameIndex &index) {
    index.HasKeyFlags = true;
    index.FrameCount = signedAt(header, 8);
    const int32_t numerator = signedAt(header, 28);
    const int32_t denominator = signedAt(header, 32);
    const int32_t tracks = signedAt(header, 40);
    if (numerator <= 0 || denominator <= 0) return ReadError::BadFrameRate;
    // Example: 30000/1001 gives trunc(1001 * 100000 / 30000) = 3336 and 30000 / 1001 = 29 frames
    // per second.
    const double frameTime = std::trunc(double(denominator) * 100000.0 / double(numerator));
    if (frameTime < 1 || frameTime > std::numeric_limits<int32_t>::max())
        return ReadError::BadFrameRate;
    index.FrameTime = int32_t(frameTime);
    index.FramesPerSecond = numerator / denominator;
    if (index.FramesPerSecond == 0) return ReadError::BadFrameRate;
    if (tracks < 0 || !frameCountFits(index.FrameCount, file)) return ReadError::BadHeader;

    index.Entries = zeroTable(index);
    uint32_t *e = index.Entries.data();
    // The offset table follows the 44-byte header and 12 bytes per track, and the offset is
    // computed in 64 bits. FrameCount + 1 offsets are read because the last frame ends at the
    // extra one.
    file.readEntries(kTaviHeaderSize + kTaviTrackSize * tracks, int64_t(index.FrameCount) + 1, e);
    // Offsets become sizes; the flags stay with their frame. A frame whose end
    // lies before its start (a damaged or cut index) counts 0 bytes.
    for (int32_t i = 0; i < index.FrameCount; ++i) {
        const uint32_t start = e[i] & ~kFlagBits;
        const uint32_t end = e[i + 1] & ~kFlagBits;
        // e[i + 1] is still an offset when it is read, because it is overwritten only in the next
        // iteration; this is why the loop has to run forward. Example: 0x1001 followed by 0x3000
        // gives 0x2000 with flag bit 1.
        e[i] = (end >= start ? end - start : 0) | (e[i] & kFlagBits);
    }
    // Clears the extra offset so that every entry after the last frame is 0.
    e[index.FrameCount] = 0;
    return ReadError::None;
}

}  // namespace

uint32_t TFrameIndex::SizeOf(int64_t i) const {
    // Any index outside the table, negative or too large, gives 0 rather than an out-of-range
    // access.
    if (i < 0 || i >= int64_t(Entries.size())) return 0;
    return Entries[size_t(i)] & ~kFlagBits;
}

std::string_view Describe(ReadError error) {
    switch (error) {
        case ReadError::None:
            return "no error";
        case ReadError::CannotOpen:
            return "the file cannot be opened";
        case ReadError::UnknownFormat:
            return "the file is neither a Tavi nor a Zarvel video";
        case ReadError::BadHeader:
            return "the file's header is damaged";
        case ReadError::BadFrameRate:
            return "the file's frame rate is unusable";
    }
    return "unknown error";
}

ReadError ReadFrameIndex(const std::string &path, TFrameIndex &index) {
    const ReadOnlyFile file(path);
    if (!file.isOpen()) return ReadError::CannotOpen;
    unsigned char header[kZarvelTableOffset];
    file.readAt(0, header, sizeof header);

    TFrameIndex read;
    read.HasKeyFlags = index.HasKeyFlags;  // once set, it stays set
    ReadError error = ReadError::UnknownFormat;
    if (std::memcmp(header, "ZRV2", 4) == 0 || std::memcmp(header, "ZRV4", 4) == 0)
        error = readZarvel(file, header, read);
    else if (isTavi(header))
        error = readTavi(file, header, read);
    if (error == ReadError::None) index = std::move(read);
    return error;
}

std::string_view KeyFrameText(const TFrameIndex &index, int64_t n) {
    // Without key flags, or for n == 0, only frame 1 is reported as a key frame and every other
    // frame as "Unknown". With flags, an n outside 1..Entries.size() gives "Unknown".
    if (index.HasKeyFlags && n != 0) {
        if (n < 0 || n > int64_t(index.Entries.size())) return "Unknown";
        return (index.Entries[size_t(n - 1)] & 1) ? "Yes" : "No";
    }
    return n == 1 ? "Yes" : "Unknown";
}

double BytesPerSecondValue(uint32_t size, int32_t frameTime) {
    // Example: 10000 bytes with a frame time of 3333 gives 300030.003; BytesPerSecond truncates
    // this to 300030.
    return double(size) * 100000.0 / double(frameTime);
}

int64_t BytesPerSecond(uint32_t size, int32_t frameTime) {
    return int64_t(std::trunc(BytesPerSecondValue(size, frameTime)));
}

}  // namespace qel::analysis
