/*
 * open reads the file's layout and checks each present frame's record size against the header's
 * largest frame, keeping the longest. On any failure it closes the file and returns the text to
 * show. After a successful open, readRecord seeks to a frame's index entry and reads exactly its
 * record's bytes.
 */
#include "mix/mix_input.h"

#include <new>

#include "mix/mix_texts.h"
#include "session/session_texts.h"

namespace tavi::mix {

namespace {

constexpr int32_t kInputBufferBytes = 0x8000;

// A short file and a foreign file both give the not-Tavi text. Every other error except None and
// CannotOpen gives the damaged text, worded by the layout reader's description.
std::string layoutProblem(container::LayoutError error) {
    switch (error) {
        case container::LayoutError::None:
            return {};
        case container::LayoutError::CannotOpen:
            return kOpenInputFailedText;
        case container::LayoutError::TooShort:
        case container::LayoutError::NotTavi:
            return kNotTaviText;
        default:
            return damagedInputText(container::describe(error));
    }
}

}  // namespace

std::string MixInput::open(const char *name) {
    // Closing first also resets longestRecord_, so the maximum found below starts from zero on
    // every open.
    close();
    file_ = QELFileOpen(kInputBufferBytes, name, QELFILE_READ);
    if (!file_) return kOpenInputFailedText;
    container::LayoutError error;
    // A layout too large to allocate becomes the out-of-memory text instead of an exception.
    try {
        error = container::readLayout(file_, layout_);
    } catch (const std::bad_alloc &) {
        close();
        return kOutOfMemoryText;
    }
    if (error != container::LayoutError::None) {
        close();
        return layoutProblem(error);
    }
    const container::Header &h = layout_.header;
    for (uint32_t f = 0; f < h.framesPresent; f++) {
        const uint32_t bytes = layout_.recordBytes(f);
        // This check is what lets readRecord's caller size its buffer from longestRecord() without
        // holding any record's larger size.
        if (bytes > h.largestFrame) {
            close();
            return damagedInputText("frame " + std::to_string(f) + " holds " +
                                    std::to_string(bytes) +
                                    " bytes, more than the header's largest frame of " +
                                    std::to_string(h.largestFrame));
        }
        if (bytes > longestRecord_) longestRecord_ = bytes;
    }
    return {};
}

void MixInput::close() {
    if (file_) QELFileClose(file_);
    file_ = nullptr;
    longestRecord_ = 0;
}

bool MixInput::readRecord(uint32_t f, uint8_t *buffer) {
    const uint32_t bytes = layout_.recordBytes(f);
    // No position or read failure is checked apart from the byte count, and a short read returns
    // false.
    QELFileSetPos(file_, container::entryOffset(layout_.index[f]));
    return QELFileGet(file_, buffer, bytes) == bytes;
}

}  // namespace tavi::mix
