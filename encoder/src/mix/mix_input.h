// The file a mix reads: its header, track tables and frame index, checked so
// that every present frame's record lies in the file, in order, and within
// the header's largest-frame size; then its records one by one.
#pragma once

#include <cstdint>
#include <string>

#include "container/layout_reader.h"
#include "qelfile.h"

namespace tavi::mix {

class MixInput {
public:
    MixInput() = default;
    ~MixInput() { close(); }
    MixInput(const MixInput &) = delete;
    MixInput &operator=(const MixInput &) = delete;

    // Opens and checks the file: empty when it can be mixed, else the text
    // to report.
    std::string open(const char *name);
    void close();

    const container::Layout &layout() const { return layout_; }
    // Bytes of the longest present record (never above the header's largest
    // frame, nor the file's size).
    uint32_t longestRecord() const { return longestRecord_; }
    // Frame f's record (f below the frames present) into buffer, which holds
    // longestRecord() bytes; false when the file no longer holds all of it.
    bool readRecord(uint32_t f, uint8_t *buffer);

private:
    QELFileHandle *file_ = nullptr;
    container::Layout layout_;
    uint32_t longestRecord_ = 0;
};

}  // namespace tavi::mix
