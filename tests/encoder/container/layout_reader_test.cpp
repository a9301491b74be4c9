// Reading a Tavi file's header, track tables and index, and refusing files
// whose counts or offsets don't fit.
#include "container/layout_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/scratch_dir.h"

namespace tavi::container {
namespace {

using qel::test::ScratchDir;

// One track, 3 declared frames, 2 present: records of 8 and 12 bytes.
std::vector<uint32_t> validFile() {
    const uint32_t d = 44 + 12 + 16;
    std::vector<uint32_t> words = {magicFor('i'), d + 20 - 8, 2,      12, 3, 16, 16, 25, 1, 0, 1,
                                   100,           0x8000AC44, 9,           // tables
                                   d | 1,         d + 8,      d + 20, 0};  // index
    words.resize(words.size() + 5, 0xABABABAB);                            // frame data
    return words;
}

LayoutError readWords(const ScratchDir &dir, const std::vector<uint32_t> &words, Layout &layout,
                      size_t cutBytes = 0) {
    std::string bytes(reinterpret_cast<const char *>(words.data()), words.size() * 4);
    bytes.resize(bytes.size() - cutBytes);
    qel::test::writeBytes(dir.path("f.tav"), bytes);
    return readLayoutFile(dir.path("f.tav").c_str(), layout);
}

TEST(LayoutReader, ReadsHeaderTablesAndIndexOfEveryKnownVersion) {
    ScratchDir dir;
    for (char version : {'f', 'g', 'h', 'i'}) {
        SCOPED_TRACE(version);
        std::vector<uint32_t> words = validFile();
        words[0] = magicFor(version);
        Layout layout;
        ASSERT_EQ(readWords(dir, words, layout), LayoutError::None);
        EXPECT_EQ(layout.version(), version);
        EXPECT_EQ(layout.header.framesPresent, 2u);
        EXPECT_EQ(layout.header.framesDeclared, 3u);
        EXPECT_EQ(layout.maxDecoded, std::vector<uint32_t>{100});
        EXPECT_EQ(layout.format, std::vector<uint32_t>{0x8000AC44});
        EXPECT_EQ(layout.trackId, std::vector<uint32_t>{9});
        EXPECT_EQ(layout.index.size(), 4u);
        EXPECT_EQ(layout.recordBytes(1), 12u);
        EXPECT_EQ(layout.fileSize, 92u);
    }
}

TEST(LayoutReader, RefusesFilesWhoseCountsOrOffsetsDoNotFit) {
    struct Case {
        const char *what;
        std::function<void(std::vector<uint32_t> &)> change;
        LayoutError expected;
        size_t cut = 0;
    } cases[] = {
        {"shorter than a header", [](auto &w) { w.resize(10); }, LayoutError::TooShort},
        {"unknown version", [](auto &w) { w[0] = magicFor('j'); }, LayoutError::NotTavi},
        {"not TAV", [](auto &w) { w[0] = 0x46464952; }, LayoutError::NotTavi},
        {"track count past the end", [](auto &w) { w[10] = 3; }, LayoutError::TablesPastEnd},
        {"huge track count", [](auto &w) { w[10] = 0xFFFFFFFF; }, LayoutError::TablesPastEnd},
        {"huge declared count", [](auto &w) { w[4] = 0xFFFFFFFF; }, LayoutError::TablesPastEnd},
        {"more frames than declared", [](auto &w) { w[2] = 4; }, LayoutError::TooManyFrames},
        {"first record inside the index", [](auto &w) { w[14] = 60; }, LayoutError::IndexPastEnd},
        {"records out of order", [](auto &w) { w[15] = 71; }, LayoutError::IndexOutOfOrder},
        {"record past the end", [](auto &w) { w[16] = 200; }, LayoutError::IndexPastEnd},
        {"file cut inside a record", [](auto &) {}, LayoutError::IndexPastEnd, 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        std::vector<uint32_t> words = validFile();
        c.change(words);
        Layout layout;
        EXPECT_EQ(readWords(dir, words, layout, c.cut), c.expected);
    }
    Layout layout;
    EXPECT_EQ(readLayoutFile("/nonexistent/f.tav", layout), LayoutError::CannotOpen);
}

}  // namespace
}  // namespace tavi::container
