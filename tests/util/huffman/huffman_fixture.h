// What the Huffman tests share: trees that close themselves, and a scratch
// file behind a QELFile handle that collects what a tree writes, read back as
// bytes or as a string of bits in stream order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "codec/bit_reader.h"
#include "qelfile.h"
#include "qelutil_huffman.h"
#include "support/scratch_dir.h"

namespace qel::test {

struct CloseTree {
    void operator()(HuffTree *tree) const { HuffClose(tree); }
};
using Tree = std::unique_ptr<HuffTree, CloseTree>;

// A tree writing to output, ready for counting.
inline Tree openTree(bool eightBit, QELFileHandle *output) {
    Tree tree(HuffOpen(eightBit ? 1 : 0));
    HuffSetOutput(tree.get(), output);
    HuffInitStats(tree.get());
    return tree;
}

class BitCapture {
public:
    BitCapture() : name_(dir_.path("bits")), file_(QELFileCreate(4096, name_.c_str())) {}
    ~BitCapture() { close(); }

    QELFileHandle *file() { return file_; }

    // Ends the stream (the last byte filled with 0 bits) and reads it back.
    const std::vector<uint8_t> &bytes() {
        close();
        if (bytes_.empty()) bytes_ = readBytes(name_);
        return bytes_;
    }

    // The stream as '0' and '1' characters, first bit first.
    std::string bits() {
        std::string text;
        for (uint8_t byte : bytes())
            for (int k = 0; k < 8; ++k) text += (byte >> k & 1) ? '1' : '0';
        return text;
    }

    tavi::codec::BitReader reader() { return {bytes().data(), bytes().size()}; }

private:
    void close() {
        if (file_) QELFileClose(file_);
        file_ = nullptr;
    }

    ScratchDir dir_;
    std::string name_;
    QELFileHandle *file_;
    std::vector<uint8_t> bytes_;
};

// value in n bits, least significant first, as the stream carries it.
inline std::string bitsOf(uint32_t value, int n) {
    std::string text;
    for (int k = 0; k < n; ++k) text += (value >> k & 1) ? '1' : '0';
    return text;
}

// text followed by 0 bits up to a whole byte.
inline std::string padded(std::string text) {
    while (text.size() % 8) text += '0';
    return text;
}

}  // namespace qel::test
