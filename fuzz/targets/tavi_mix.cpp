// Fuzz target: TaviMix's reading of the file it mixes into. Whatever the
// file, a mix either writes an output whose header, track tables and frame
// index check out and holds one new track more than the input (or as many,
// when it replaced one), or reports why through its callback and leaves no
// file behind; nothing is read or written out of bounds.
//
// Input: the file's bytes. The last byte chooses the new track's identifier
// (0 to 3; the corpus files use 0 to 2), so some mixes replace a track. The
// frame rate is forced to 25 per second, so that a header asking for hours
// per frame cannot make a run encode hours of sound.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "container/layout_reader.h"
#include "tavimake.h"
#include "require.h"

namespace {

// One folder for all runs, in memory where there is a RAM disk: every
// finished mix commits its file to the disk.
struct Names {
    std::string folder, input, output;
    Names() {
        const char *dir = std::getenv("TMPDIR");
        const char *base = dir && *dir ? dir : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        folder = std::string(base) + "/fuzz-mix-XXXXXX";
        REQUIRE(mkdtemp(folder.data()) != nullptr);
        input = folder + "/in.tav";
        output = folder + "/out.tav";
    }
    ~Names() {
        std::remove(input.c_str());
        std::remove(output.c_str());
        rmdir(folder.c_str());
    }
};

uint32_t reports = 0;

uint32_t QEL_CALL countReports(uint32_t kind, void *, const char *text) {
    if (kind == 2) {
        REQUIRE(text && *text);
        reports++;
    }
    return 0;
}

uint32_t QEL_CALL silence(void *, void *, void *buffer, uint32_t bytes) {
    std::memset(buffer, 0, bytes);
    return bytes;
}

bool exists(const std::string &name) {
    return access(name.c_str(), F_OK) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static Names names;
    FILE *file = std::fopen(names.input.c_str(), "wb");
    REQUIRE(file && std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0);

    tavi::container::Layout input;
    const bool valid = tavi::container::readLayoutFile(names.input.c_str(), input) ==
                       tavi::container::LayoutError::None;
    TaviAudioParams track{size > 0 ? data[size - 1] % 4u : 0u, 8000, 16, 1, 99, nullptr, silence};
    reports = 0;
    const uint32_t written =
        TaviMix(names.input.c_str(), names.output.c_str(), 25, 1, 0, 1, &track, countReports);
    REQUIRE(!exists(names.output + ".tmp"));
    if (written == 0) {
        REQUIRE(reports == 1);
        REQUIRE(!exists(names.output));
        return 0;
    }
    REQUIRE(valid && reports == 0);
    tavi::container::Layout output;
    REQUIRE(tavi::container::readLayoutFile(names.output.c_str(), output) ==
            tavi::container::LayoutError::None);
    REQUIRE(output.fileSize == written);
    REQUIRE(output.header.framesPresent == input.header.framesPresent);
    REQUIRE(output.header.trackCount == input.header.trackCount ||
            output.header.trackCount == input.header.trackCount + 1);
    std::remove(names.output.c_str());
    return 0;
}
