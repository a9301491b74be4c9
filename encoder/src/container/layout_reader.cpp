/*
 * Reads a Tavi file's header, its three per-track tables and its frame index into a Layout, then
 * checks the index against the file's size. readLayout reads the 11 header words, rejects files
 * that are too short or whose magic is not one of versions f to i, and checks that the tables and
 * index fit in the file before reading them. checkIndex then walks the present frames' entries.
 * readLayoutFile adds the opening and closing of the file, and describe turns the result into a
 * message.
 */
#include "container/layout_reader.h"

namespace tavi::container {
namespace {

bool knownVersion(uint32_t magic) {
    for (char version : {'f', 'g', 'h', 'i'})
        if (magic == magicFor(version)) return true;
    return false;
}

// Resizing before the read makes data() valid; a count of 0 skips the read. The byte count fits in
// 32 bits because readLayout has already checked that the tables and index fit inside a 32-bit
// file size.
void readWords(QELFileHandle *file, std::vector<uint32_t> &words, uint64_t count) {
    words.resize(count);
    if (count > 0) QELFileGet(file, words.data(), static_cast<uint32_t>(count * 4));
}

// Present frames' records must follow the index in order and end in the file.
LayoutError checkIndex(const Layout &layout) {
    const Header &h = layout.header;
    if (h.framesPresent > h.framesDeclared) return LayoutError::TooManyFrames;
    // Starting from the end of the index means the first entry must point at or behind the first
    // frame record.
    uint64_t previousEnd = firstFrameOffset(h.trackCount, h.framesDeclared);
    // Entries 0 to framesPresent are checked, one more than the frame count, because the last one
    // marks where the last present record ends; for example, framesPresent 2 checks entries 0, 1
    // and 2. These entries exist because framesPresent is at most framesDeclared. When no frames
    // are present, no entry is checked.
    for (uint32_t f = 0; h.framesPresent > 0 && f <= h.framesPresent; f++) {
        // entryOffset drops the key-frame bit before the offsets are compared.
        const uint32_t offset = entryOffset(layout.index[f]);
        // Equal offsets pass, so an empty record is accepted. An entry 0 that points into the
        // tables or index is reported as outside the frame data.
        if (offset < previousEnd)
            return f == 0 ? LayoutError::IndexPastEnd : LayoutError::IndexOutOfOrder;
        if (offset > layout.fileSize) return LayoutError::IndexPastEnd;
        previousEnd = offset;
    }
    return LayoutError::None;
}

}  // namespace

const char *describe(LayoutError error) {
    switch (error) {
        case LayoutError::None:
            return "valid";
        case LayoutError::CannotOpen:
            return "the file cannot be opened";
        case LayoutError::TooShort:
            return "the file is shorter than a Tavi header";
        case LayoutError::NotTavi:
            return "the file isn't a Tavi file";
        case LayoutError::TablesPastEnd:
            return "the track tables or frame index run past the end";
        case LayoutError::TooManyFrames:
            return "more frames present than declared";
        case LayoutError::IndexOutOfOrder:
            return "the frame index is out of order";
        case LayoutError::IndexPastEnd:
            return "the frame index points outside the frame data";
    }
    // Reached only for a value that is not one of the listed enumerators.
    return "unknown error";
}

LayoutError readLayout(QELFileHandle *file, Layout &layout) {
    layout = Layout{};
    layout.fileSize = QELFileSize(file);
    // At least the 44 header bytes must be present before the fields are read.
    if (layout.fileSize < kHeaderBytes) return LayoutError::TooShort;
    QELFileSetPos(file, 0);
    Header &h = layout.header;
    uint32_t *fields[] = {&h.magic,          &h.sizeMinus8, &h.framesPresent, &h.largestFrame,
                          &h.framesDeclared, &h.width,      &h.height,        &h.frameRateNum,
                          &h.frameRateDen,   &h.videoFlags, &h.trackCount};
    for (uint32_t *field : fields) *field = QELFileGet32(file);
    if (!knownVersion(h.magic)) return LayoutError::NotTavi;
    // The sum is computed in 64 bits, so large declared counts cannot wrap. Checking it first
    // keeps the vectors below from being sized by counts that the file cannot hold.
    if (firstFrameOffset(h.trackCount, h.framesDeclared) > layout.fileSize)
        return LayoutError::TablesPastEnd;
    readWords(file, layout.maxDecoded, h.trackCount);
    readWords(file, layout.format, h.trackCount);
    readWords(file, layout.trackId, h.trackCount);
    readWords(file, layout.index, indexEntries(h.framesDeclared));
    return checkIndex(layout);
}

LayoutError readLayoutFile(const char *name, Layout &layout) {
    QELFileHandle *file = QELFileOpen(0x8000, name, QELFILE_READ);
    if (!file) {
        // The layout is cleared on this path too, so a failed call always leaves an empty Layout.
        layout = Layout{};
        return LayoutError::CannotOpen;
    }
    const LayoutError error = readLayout(file, layout);
    QELFileClose(file);
    return error;
}

}  // namespace tavi::container
