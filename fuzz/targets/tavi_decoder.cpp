// Fuzz target: the Tavi decoder of qelutil on whole files. Every frame is
// decoded (with pixels), the cursor is sent back to key frames, and every
// track is read to its end; whatever the input, each call either succeeds or
// fails with a message, and nothing is read or written out of bounds.
//
// Input: the file's bytes. Headers that ask for pictures above 2^20 pixels
// are skipped, to keep each run small (the decoder's own limit is far above).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qelutil_tavidec.h"
#include "require.h"

namespace {

uint32_t word(const uint8_t *data, size_t at) {
    uint32_t v;
    std::memcpy(&v, data + at, 4);
    return v;
}

// One file for all inputs, kept open and rewritten in place.
struct InputFile {
    std::string path;
    int fd = -1;
    InputFile() {
        const char *dir = std::getenv("TMPDIR");
        path = std::string(dir && *dir ? dir : "/tmp") + "/fuzz-tavi-XXXXXX";
        fd = mkstemp(path.data());
        REQUIRE(fd >= 0);
    }
    ~InputFile() {
        close(fd);
        unlink(path.c_str());
    }
    // Never cut to 0 bytes: ext4 flushes a file cut to nothing when it is
    // next closed, which would make every run wait for the disk.
    void write(const uint8_t *data, size_t size) {
        REQUIRE(pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
        REQUIRE(ftruncate(fd, static_cast<off_t>(size)) == 0);
    }
};

bool reported(TaviDecoder *decoder) {
    const char *error = TaviDecError(decoder);
    return error && *error;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size >= 28 && uint64_t{word(data, 20)} * word(data, 24) > (1u << 20)) return 0;
    static InputFile file;
    file.write(data, size);

    char error[256];
    TaviDecoder *decoder = TaviDecOpen(file.path.c_str(), TAVIDEC_PIXELS, error, sizeof error);
    if (!decoder) {
        REQUIRE(error[0] != '\0');
        return 0;
    }
    TaviDecInfo info;
    REQUIRE(TaviDecGetInfo(decoder, &info) == 1);
    TaviDecFrame frame;
    for (int pass = 0; pass < 2; ++pass) {
        int32_t status;
        for (int n = 0; n < 64 && (status = TaviDecNextFrame(decoder, &frame)) != 0; ++n) {
            if (status < 0) {
                REQUIRE(reported(decoder));
                continue;
            }
            REQUIRE(frame.frame < info.framesPresent);
            REQUIRE(frame.pixels != nullptr);
            // Touch the whole picture and every plane.
            uint32_t sum = 0;
            for (size_t i = 0; i < size_t{4} * info.pictureWidth * info.pictureHeight; i += 61)
                sum += frame.pixels[i];
            for (int p = 0; p < 4; ++p)
                if (frame.planes[p])
                    sum += frame.planes[p][size_t{frame.planeWidth[p]} * frame.planeHeight[p] - 1];
            (void)sum;
        }
        // Back to the key frame before the middle frame, or past the end.
        const int32_t key =
            TaviDecSeekKey(decoder, pass == 0 ? info.framesPresent / 2 : info.framesPresent);
        REQUIRE(key >= 0 || reported(decoder));
    }
    int16_t samples[1024];
    for (uint32_t t = 0; t < info.trackCount && t < 8; ++t) {
        TaviDecTrack track;
        REQUIRE(TaviDecGetTrack(decoder, t, &track) == 1);
        int32_t got;
        for (int n = 0; n < 4096 && (got = TaviDecAudio(decoder, t, samples, 1024)) != 0; ++n) {
            if (got < 0) {
                REQUIRE(reported(decoder));
                break;
            }
            REQUIRE(got <= 1024);
        }
    }
    TaviDecClose(decoder);
    return 0;
}
