// Opening, names, whole-file operations and the answers of a closed handle.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "file_test_util.h"
#include "support/scratch_dir.h"

namespace qel::test {
namespace {

// Each bad argument gives null instead of a handle: a null name, an unrecognised mode value, a
// missing file or a folder for open, and a null name, a missing parent folder or a folder for
// create.
TEST(Open, RefusesBadArguments) {
    ScratchDir dir;
    writeBytes(dir.path("x"), "x");
    const std::string x = dir.path("x");
    EXPECT_EQ(QELFileOpen(16, nullptr, QELFILE_READ), nullptr);
    EXPECT_EQ(QELFileOpen(16, x.c_str(), 249), nullptr);
    EXPECT_EQ(QELFileOpen(16, dir.path("missing").c_str(), QELFILE_READ), nullptr);
    EXPECT_EQ(QELFileOpen(16, dir.dir().c_str(), QELFILE_READ), nullptr);  // a folder
    EXPECT_EQ(QELFileCreate(16, nullptr), nullptr);
    EXPECT_EQ(QELFileCreate(16, dir.path("no/such/folder").c_str()), nullptr);
    EXPECT_EQ(QELFileCreate(16, dir.dir().c_str()), nullptr);
    // Opening the same existing file read-write succeeds, so the earlier failures come from the
    // arguments and not from the file.
    EXPECT_NE(openFile(x, 16, QELFILE_READWRITE), nullptr);
}

TEST(Open, NamesUpToThePathLimitAreKeptWholeLongerOnesRefused) {
    ScratchDir dir;
    // A name of QEL_PATH_MAX - 1 characters is the longest that still fits with its terminator in
    // QEL_PATH_MAX bytes.
    const std::string longest = dir.pathOfLength(QEL_PATH_MAX - 1);
    ASSERT_EQ(longest.size(), QEL_PATH_MAX - 1u);
    {
        File f = createFile(longest, 16);
        ASSERT_NE(f, nullptr);
        std::vector<char> copy(QEL_PATH_MAX);
        // QELFileGetName both fills the caller's buffer and returns a name equal to it; the test
        // checks the two separately.
        EXPECT_EQ(std::string(QELFileGetName(f.get(), copy.data())), longest);
        EXPECT_EQ(std::string(copy.data()), longest);
    }
    EXPECT_EQ(qelfilesize(longest.c_str()), 0u);
    // One character more is refused by both create and open.
    const std::string tooLong = dir.pathOfLength(QEL_PATH_MAX);
    EXPECT_EQ(QELFileCreate(16, tooLong.c_str()), nullptr);
    EXPECT_EQ(QELFileOpen(16, tooLong.c_str(), QELFILE_READ), nullptr);
}

TEST(Open, ASecondCreatorIsKeptOutReadersAreNot) {
    ScratchDir dir;
    const std::string path = dir.path("w");
    // A handle made by QELFileCreateWithRead blocks a second create of the same path but still
    // lets a reader open it.
    File writer(QELFileCreateWithRead(16, path.c_str()));
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(QELFileCreate(16, path.c_str()), nullptr);
    QELFilePut(writer.get(), "data", 4);
    // The flush is needed so the reader sees the four bytes, which are otherwise held in the
    // writer's buffer.
    QELFileFlush(writer.get());
    File reader = openFile(path, 16);
    ASSERT_NE(reader, nullptr);
    // The bytes 'd' 0x64, 'a' 0x61, 't' 0x74, 'a' 0x61 read little-endian give 0x61746164.
    EXPECT_EQ(QELFileGet32(reader.get()), 0x61746164u);
    // Resetting the pointer closes the writer, after which a create of the path succeeds again.
    writer.reset();
    EXPECT_NE(createFile(path, 16), nullptr);
}

TEST(Open, CreateEmptiesAnExistingFile) {
    ScratchDir dir;
    writeBytes(dir.path("e"), "old contents");
    // The returned handle is a temporary, so it is closed at the end of this statement.
    createFile(dir.path("e"), 16);
    EXPECT_EQ(qelfilesize(dir.path("e").c_str()), 0u);
}

// Both calls answer 0 when done, 1 when the name is not found and 2 on failure. Rename takes the
// new name first and the existing one second, so Rename(c, a) moves "a" to "c".
TEST(WholeFile, EraseAndRenameReportDoneNotFoundOrFailure) {
    ScratchDir dir;
    writeBytes(dir.path("a"), "a");
    writeBytes(dir.path("b"), "b");
    std::filesystem::create_directory(dir.path("d"));
    EXPECT_EQ(QELFileErase(dir.path("missing").c_str()), 1u);
    EXPECT_EQ(QELFileErase(dir.path("d").c_str()), 2u);
    EXPECT_EQ(QELFileRename(dir.path("z").c_str(), dir.path("missing").c_str()), 1u);
    // The target "a" exists, so the rename fails with 2 and "b" keeps its contents.
    EXPECT_EQ(QELFileRename(dir.path("b").c_str(), dir.path("a").c_str()), 2u);  // never replaces
    EXPECT_EQ(readBytes(dir.path("b")), std::vector<uint8_t>{'b'});
    EXPECT_EQ(QELFileRename(dir.path("c").c_str(), dir.path("a").c_str()), 0u);
    EXPECT_EQ(qelfilesize(dir.path("c").c_str()), 1u);
    EXPECT_EQ(QELFileErase(dir.path("c").c_str()), 0u);
    EXPECT_EQ(qelfilesize(dir.path("c").c_str()), 0u);
    // qelfilesize answers 0 both for a missing file and for a folder.
    EXPECT_EQ(qelfilesize(dir.path("d").c_str()), 0u);
}

TEST(WholeFile, TimeIsTheHighHalfOfHundredNanosecondUnitsSince1601) {
    ScratchDir dir;
    const std::string path = dir.path("t");
    File f = createFile(path, 16);
    QELFilePut8(f.get(), 1);  // SetTime flushes first, so this write cannot disturb it
    // 30785590 x 2^32 units after 1601 is 1577836623.806464 s after 1970.
    QELFileSetTime(f.get(), 30785590);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Units are 100 ns, so the nanoseconds come out as a multiple of 100; the access time is set
    // to the same value.
    EXPECT_EQ(st.st_mtim.tv_sec, 1577836623);
    EXPECT_EQ(st.st_mtim.tv_nsec, 806464000);
    EXPECT_EQ(st.st_atim.tv_sec, 1577836623);
    EXPECT_EQ(QELFileGetTime(f.get()), 30785590u);
    // A size of 1 shows that the buffered byte reached the file.
    EXPECT_EQ(st.st_size, 1);
    // Times before 1970 map as well (25000000 is in 1941).
    QELFileSetTime(f.get(), 25000000);
    EXPECT_EQ(QELFileGetTime(f.get()), 25000000u);
}

TEST(WholeFile, ClosedHandleAnswersZeroAndDoesNothing) {
    // A null handle stands for a closed one: every query answers zero or null, QELFileAtEnd
    // answers nonzero, and QELFileClose accepts it.
    QELFileHandle *none = nullptr;
    uint8_t b = 7;
    EXPECT_EQ(QELFileGetPos(none), 0u);
    EXPECT_EQ(QELFileSetPos(none, 5), 0u);
    EXPECT_EQ(QELFileSize(none), 0u);
    EXPECT_EQ(QELFileBitPos(none), 0u);
    EXPECT_EQ(QELFileGetTime(none), 0u);
    EXPECT_EQ(QELFileGetName(none, nullptr), nullptr);
    EXPECT_EQ(QELFileGetBits(none, 5), 0u);
    EXPECT_EQ(QELFilePutBits(none, 5, 5), 0u);
    EXPECT_EQ(QELFileGet(none, &b, 1), 0u);
    EXPECT_EQ(QELFilePut(none, &b, 1), 0u);
    EXPECT_NE(QELFileAtEnd(none), 0);
    QELFileClose(none);
}

}  // namespace
}  // namespace qel::test
