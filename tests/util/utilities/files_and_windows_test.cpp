// LogString, overwrite and CopyData.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/messages.h"
#include "platform/window_handles.h"
#include "qelutil_utilities.h"

namespace {

namespace mb = qel::platform::mb;
namespace fs = std::filesystem;

// Each test gets a fresh directory under the build tree, created by mkdtemp and removed with
// everything in it by TearDown.
class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = std::string(QEL_BINARY_DIR) + "/test-utilities-XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so after the call pattern holds the name of the
        // directory it created.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string &name) const { return (dir_ / name).string(); }
    // Reads the whole file in binary mode so the comparisons see every byte unchanged; a file that
    // cannot be opened gives "".
    static std::string contents(const std::string &name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    fs::path dir_;
};

// LogString creates a missing file and appends each text with no separator, after whatever the
// file held. A path inside a missing directory writes nothing and creates no directory.
TEST_F(FilesTest, LogStringAppendsTextsBackToBack) {
    const std::string log = path("new.log");
    LogString(log.c_str(), "first");
    LogString(log.c_str(), "second\n");
    EXPECT_EQ(contents(log), "firstsecond\n");

    const std::string existing = path("old.log");
    std::ofstream(existing) << "kept|";
    LogString(existing.c_str(), "more");
    EXPECT_EQ(contents(existing), "kept|more");

    LogString(path("missing-folder/x.log").c_str(), "lost");  // silently nothing
    EXPECT_FALSE(fs::exists(path("missing-folder")));
}

// overwrite returns 1 without a box when the file is missing, whichever flag is passed. For an
// existing file it asks Yes/No and returns 1 for Yes and 0 for No. All four boxes must carry the
// same text, Yes/No buttons, No as the default and the question icon.
TEST_F(FilesTest, OverwriteAsksOnlyWhenTheFileExists) {
    qel::platform::ScriptedMessageBoxes boxes;
    EXPECT_EQ(overwrite(path("missing.tav").c_str(), 0), 1);
    EXPECT_EQ(overwrite(path("missing.tav").c_str(), 1), 1);
    EXPECT_TRUE(boxes.shown().empty());

    // A name far beyond the old 75-character limit is asked about whole.
    const std::string name = path(std::string(200, 'v') + ".tav");
    std::ofstream(name) << "x";
    // The expected question holds the full path, however long it is.
    const std::string question = "File " + name + " exists, overwrite?";
    boxes.answerNext(qel::platform::AnswerYes);
    EXPECT_EQ(overwrite(name.c_str(), 0), 1);
    boxes.answerNext(qel::platform::AnswerNo);
    EXPECT_EQ(overwrite(name.c_str(), 0), 0);
    boxes.answerNext(qel::platform::AnswerYes);
    EXPECT_EQ(overwrite(name.c_str(), 1), 1);
    EXPECT_EQ(overwrite(name.c_str(), 1), 0);  // unanswered: the default, No

    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 4u);
    for (const auto &box : shown) {
        EXPECT_EQ(box.text, question);
        EXPECT_EQ(box.flags & mb::ButtonMask, mb::YesNo);
        EXPECT_TRUE(box.flags & mb::DefaultButton2);  // No is the default
        EXPECT_EQ(box.flags & 0xF0, mb::IconQuestion);
    }
}

// Keeps the sender, tag and bytes of the last block received; assign copies exactly count bytes,
// so CR LF and the terminator survive.
struct Recorder : qel::platform::WindowReceiver {
    void receiveData(const qel::platform::CopyDataBlock &block) override {
        sender = block.sender;
        tag = block.tag;
        data.assign(static_cast<const char *>(block.data), block.count);
    }
    QELWindowHandle sender = 0;
    uint32_t tag = 0;
    std::string data;
};

// The checks come straight after CopyData, so delivery has to happen within the call. sizeof text
// includes the terminator, so 11 bytes are compared. A stale handle leaves the recorder untouched,
// and handle 0 with count 0 and null data must simply return.
TEST(CopyData, ReachesTheRegisteredReceiverBeforeReturning) {
    Recorder recorder;
    const QELWindowHandle target = qel::platform::registerWindow(&recorder);
    ASSERT_NE(target, 0u);
    const char text[] = "A - B\r\n  C";
    CopyData(target, 42, 4660, sizeof text, text);
    EXPECT_EQ(recorder.sender, 42u);
    EXPECT_EQ(recorder.tag, 4660u);
    EXPECT_EQ(recorder.data, std::string(text, sizeof text));

    qel::platform::unregisterWindow(target);
    CopyData(target, 42, 1, 3, "new");  // gone: nothing arrives, nothing breaks
    EXPECT_EQ(recorder.tag, 4660u);
    CopyData(0, 0, 1, 0, nullptr);
}

}  // namespace
