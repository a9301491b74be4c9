// The transfer buffer: what stays in it, what bypasses it, direction changes
// and positioning, checked against a plain byte array.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "file_test_util.h"
#include "qelfile_testing.h"
#include "support/scratch_dir.h"

namespace qel::test {
namespace {

uint64_t sizeOnDisk(const std::string &path) {
    return std::filesystem::file_size(path);
}

TEST(Buffer, LargeWriteGoesStraightThroughSmallWritesWaitForFlush) {
    ScratchDir dir;
    const std::string path = dir.path("f");
    File f = createFile(path, 1024);
    std::vector<uint8_t> block(5000, 0x5A);
    // 5000 bytes exceed the 1024-byte buffer, so they reach the disk at once.
    EXPECT_EQ(QELFilePut(f.get(), block.data(), 5000), 5000u);
    EXPECT_EQ(sizeOnDisk(path), 5000u);
    for (int i = 0; i < 10; i++) QELFilePut8(f.get(), i);
    // Single bytes stay in the buffer until the flush.
    EXPECT_EQ(sizeOnDisk(path), 5000u);
    EXPECT_EQ(QELFileSize(f.get()), 5010u);  // buffered bytes count
    QELFileFlush(f.get());
    EXPECT_EQ(sizeOnDisk(path), 5010u);
}

TEST(Buffer, AlignExtendsWithZerosOrMovesInsideTheFile) {
    ScratchDir dir;
    const std::string path = dir.path("a");
    {
        File f = createFile(path, 1024);
        QELFilePut(f.get(), "ABCDEF", 6);
        // Position 5 aligned to 4 goes to 8, past the 6-byte end, so the file grows by two zero
        // bytes.
        QELFileSetPos(f.get(), 5);
        QELFileAlign(f.get(), 4);
        EXPECT_EQ(QELFileGetPos(f.get()), 8u);
        QELFileSetPos(f.get(), 1);
        QELFileAlign(f.get(), 4);  // inside the file: only moves
        EXPECT_EQ(QELFileGetPos(f.get()), 4u);
        QELFileAlign(f.get(), 0);  // refused
        EXPECT_EQ(QELFileGetPos(f.get()), 4u);
    }
    EXPECT_EQ(readBytes(path), (std::vector<uint8_t>{'A', 'B', 'C', 'D', 'E', 'F', 0, 0}));
}

TEST(Buffer, PositionInsideTheReadBlockMovesOnlyInTheBuffer) {
    ScratchDir dir;
    writeBytes(dir.path("r"), std::string(40, 'r'));
    File f = openFile(dir.path("r"), 16);
    EXPECT_EQ(QELFileIsInBuffer(f.get(), 0), 0u);  // nothing read yet
    QELFileGet8(f.get());
    EXPECT_EQ(QELFileIsInBuffer(f.get(), 0), 1u);
    EXPECT_EQ(QELFileIsInBuffer(f.get(), 15), 1u);
    // After one Get8 the 16-byte buffer holds bytes 0 to 15, so 16 lies outside it.
    EXPECT_EQ(QELFileIsInBuffer(f.get(), 16), 0u);
    // SetPos returns the previous position, 1 after one byte read.
    EXPECT_EQ(QELFileSetPos(f.get(), 9), 1u);
    EXPECT_EQ(f->filePos, 16u);  // no operating-system seek
    EXPECT_EQ(QELFileGetPos(f.get()), 9u);
}

// Random transfers, seeks and direction changes against a byte array.
TEST(Buffer, RandomReadsWritesAndSeeksMatchAByteArray) {
    // Each buffer size runs a repeatable sequence seeded from the size; model and pos mirror what
    // the file should hold and where it should stand.
    for (int32_t bufferSize : {0, 7, 64, 4096}) {
        SCOPED_TRACE(bufferSize);
        ScratchDir dir;
        const std::string path = dir.path("m");
        std::vector<uint8_t> model;
        uint32_t pos = 0;
        std::mt19937 random(bufferSize + 1);
        File f = createFile(path, bufferSize);
        for (int step = 0; step < 4000; step++) {
            const uint32_t action = random() % 6;
            if (action == 0) {  // write a block
                std::vector<uint8_t> block(random() % 150);
                for (auto &b : block) b = static_cast<uint8_t>(random());
                ASSERT_EQ(QELFilePutNB(f.get(), block.data(), block.size()), block.size());
                // Writes at pos overwrite the model and grow it when they pass its end.
                if (pos + block.size() > model.size()) model.resize(pos + block.size());
                std::copy(block.begin(), block.end(), model.begin() + pos);
                pos += block.size();
            } else if (action == 1) {  // read a block
                std::vector<uint8_t> got(random() % 150);
                const uint32_t n = QELFileGetNB(f.get(), got.data(), got.size());
                // Reads stop at the end: with 10 bytes left and 150 asked, 10 come back.
                const uint32_t expected =
                    std::min<uint32_t>(got.size(), pos < model.size() ? model.size() - pos : 0);
                ASSERT_EQ(n, expected);
                ASSERT_TRUE(std::equal(got.begin(), got.begin() + n, model.begin() + pos));
                pos += n;
            } else if (action == 2) {  // seek inside the file
                // Seeks may go anywhere from 0 up to the end itself.
                const uint32_t to = model.empty() ? 0 : random() % (model.size() + 1);
                ASSERT_EQ(QELFileSetPos(f.get(), to), pos);
                pos = to;
            } else if (action == 3 && pos + 4 <= model.size()) {
                const uint32_t expected =
                    model[pos] | model[pos + 1] << 8 | model[pos + 2] << 16 | model[pos + 3] << 24;
                ASSERT_EQ(QELFileGet32(f.get()), expected);
                pos += 4;
            } else if (action == 4) {
                const uint32_t value = random();
                QELFilePut32(f.get(), value);
                if (pos + 4 > model.size()) model.resize(pos + 4);
                for (int i = 0; i < 4; i++) model[pos + i] = static_cast<uint8_t>(value >> 8 * i);
                pos += 4;
            } else if (action == 5) {
                // The size includes bytes still in the buffer, and AtEnd must match pos reaching
                // the size.
                ASSERT_EQ(QELFileSize(f.get()), model.size());
                ASSERT_EQ(QELFileAtEnd(f.get()) != 0, pos >= model.size());
            }
            ASSERT_EQ(QELFileGetPos(f.get()), pos);
        }
        EXPECT_EQ(f->writeError, 0u);
        // Closing writes out what is still buffered before the disk is compared.
        f.reset();
        EXPECT_EQ(readBytes(path), model);
    }
}

TEST(Buffer, ShortWriteSetsWriteErrorAndReportsTheBytesAccepted) {
    ScratchDir dir;
    File f = createFile(dir.path("s"), 1024);
    std::vector<uint8_t> block(5000, 1);
    // failWritesAfter(100) lets 100 bytes through and fails the rest; clearWriteFaults follows
    // right away so later writes work.
    qel::file::testing::failWritesAfter(100);
    const uint32_t accepted = QELFilePut(f.get(), block.data(), block.size());
    qel::file::testing::clearWriteFaults();
    EXPECT_EQ(accepted, 100u);
    EXPECT_EQ(f->writeError, 1u);

    File g = createFile(dir.path("t"), 1024);
    QELFilePut(g.get(), block.data(), 10);  // buffered: fails only when written out
    qel::file::testing::failWritesAfter(4);
    QELFileFlush(g.get());
    qel::file::testing::clearWriteFaults();
    EXPECT_EQ(g->writeError, 1u);
    // The flush wrote the 4 bytes allowed, and the error was still recorded.
    EXPECT_EQ(sizeOnDisk(dir.path("t")), 4u);
}

}  // namespace
}  // namespace qel::test
