// Fuzz target: the encoder's reader of a Tavi file's header, track tables and
// frame index (what TaviMix checks before it touches a file), read straight
// and through a small buffer of the file layer that has been read before. Whatever the
// file, the reader either refuses it or returns tables whose every present
// record lies in order inside the file.
#include <cstdint>

#include "container/layout_reader.h"
#include "scratch_file.h"

using namespace tavi::container;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    static qel::fuzz::ScratchFile file("fuzz-layout");
    file.write(data, size);

    Layout layout;
    const LayoutError error = readLayoutFile(file.path().c_str(), layout);
    REQUIRE(describe(error) != nullptr);

    QELFileHandle *handle =
        QELFileOpen(int32_t(1 + data[0] % 64), file.path().c_str(), QELFILE_READ);
    REQUIRE(handle != nullptr);
    uint8_t skipped[64];
    QELFileGet(handle, skipped, data[0] % 64u);
    Layout again;
    REQUIRE(readLayout(handle, again) == error);
    QELFileClose(handle);
    if (error != LayoutError::None) return 0;

    const Header &h = layout.header;
    REQUIRE(layout.fileSize == size);
    REQUIRE(layout.maxDecoded.size() == h.trackCount && layout.format.size() == h.trackCount &&
            layout.trackId.size() == h.trackCount);
    REQUIRE(layout.index.size() == indexEntries(h.framesDeclared));
    REQUIRE(h.framesPresent <= h.framesDeclared);
    const uint64_t first = firstFrameOffset(h.trackCount, h.framesDeclared);
    REQUIRE(first <= size);
    uint64_t previousEnd = first;
    for (uint32_t f = 0; f < h.framesPresent; ++f) {
        const uint32_t start = entryOffset(layout.index[f]);
        const uint32_t end = entryOffset(layout.index[f + 1]);
        REQUIRE(start >= previousEnd && start <= end && end <= size);
        REQUIRE(layout.recordBytes(f) == end - start);
        REQUIRE(again.index[f] == layout.index[f]);
        previousEnd = end;
    }
    return 0;
}
