/*
 * Checks the conversion between local paths and file URLs, then the verbs of SystemShell, judged
 * by the one argument each xdg-open start received, and finally the free shellExecute function
 * while a ScriptedShell records and answers its requests. No starter is passed to the shell; the
 * fixture keeps a ScriptedProcessStarter alive, and every start made meanwhile is expected in
 * starter_.started() in call order.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/process.h"

namespace fs = std::filesystem;
using qel::platform::fileUrl;
using qel::platform::localPathOfUrl;
using qel::platform::ScriptedProcessStarter;
using qel::platform::ScriptedShell;
using qel::platform::ShellResult;
using qel::platform::SystemShell;
using Args = std::vector<std::string>;

namespace {

TEST(FileUrl, EncodesAndDecodesLocalPaths) {
    // A blank becomes %20, '#' %23 and '%' %25, while slashes stay, so the encoded path cannot be
    // read as a fragment or a broken escape.
    EXPECT_EQ(fileUrl("/a b/#1%.htm"), "file:///a%20b/%231%25.htm");
    // Bytes outside ASCII are escaped one by one in uppercase hex; '~', '_', '-' and '.' pass
    // unchanged.
    EXPECT_EQ(fileUrl("/x/\xC3\xBC~_-.y"), "file:///x/%C3%BC~_-.y");
    const std::string odd = "/a b/#1%/\xC3\xBC?.htm";
    // All the awkward characters at once must survive the round trip exactly.
    EXPECT_EQ(localPathOfUrl(fileUrl(odd)), odd);

    // Decoding drops the fragment and any query, compares the scheme without case and accepts the
    // host localhost. A broken escape such as '%2' stays literal, while another host, an escaped
    // NUL or another scheme gives an empty path.
    EXPECT_EQ(localPathOfUrl("file:///share/help/page.htm#start"), "/share/help/page.htm");
    EXPECT_EQ(localPathOfUrl("FILE://localhost/x?q=1"), "/x");
    EXPECT_EQ(localPathOfUrl("file:/x%2"), "/x%2");
    EXPECT_EQ(localPathOfUrl("file://otherhost/x"), "");
    EXPECT_EQ(localPathOfUrl("file:///a%00b"), "");
    EXPECT_EQ(localPathOfUrl("http://example.org/x"), "");
}

class SystemShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test runs in parallel apart; the blank in the
        // file name exercises quoting and %20.
        dir_ = fs::temp_directory_path() / ("qel-shell-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "sub");
        file_ = (dir_ / "clip one.tav").string();
        std::ofstream(file_) << "x";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // What xdg-open was asked to open, one entry per started request.
    std::vector<std::string> opened() const {
        std::vector<std::string> targets;
        for (const auto &s : starter_.started()) {
            // Each start must be exactly xdg-open plus one argument, so argv.back() is the target.
            EXPECT_EQ(s.argv.size(), 2u);
            EXPECT_EQ(s.argv[0], "xdg-open");
            targets.push_back(s.argv.back());
        }
        return targets;
    }

    // Lives as long as the fixture, so every start shell_ makes during a test is recorded here.
    ScriptedProcessStarter starter_;
    SystemShell shell_;
    fs::path dir_;
    std::string file_;
};

TEST_F(SystemShellTest, VerbsOnLocalFilesAndFolders) {
    const std::string folder = dir_.string();
    // opened is what xdg-open should receive: verbs compare without case and the empty verb means
    // open; play resolves a relative target against directory; find on a file opens its folder, on
    // a folder that folder; URLs, fragments included, pass unchanged.
    struct Case {
        const char *verb;
        std::string target;
        std::string directory;
        std::string opened;
    } cases[] = {
        {"open", file_, "", file_},
        {"", file_, "", file_},
        {"PLAY", file_, "", file_},
        {"play", "clip one.tav", folder, file_},
        {"find", file_, "", folder},
        {"find", folder + "/sub", "", folder + "/sub"},
        {"open", fileUrl(file_) + "#start", "", fileUrl(file_) + "#start"},
        {"open", "https://example.org/help.htm#start", "", "https://example.org/help.htm#start"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shell_.execute(c.verb, c.target, c.directory), ShellResult::Started) << c.verb;
    const auto targets = opened();
    ASSERT_EQ(targets.size(), std::size(cases));
    for (size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(targets[i], cases[i].opened) << i;
    // Case 3 gave a directory, and it becomes the working folder of that start.
    EXPECT_EQ(starter_.started()[3].workingDir, folder);
}

TEST_F(SystemShellTest, RefusesWhatItCannotOpen) {
    struct Case {
        const char *verb;
        std::string target;
        ShellResult result;
    } cases[] = {
        {"edit", file_, ShellResult::UnknownVerb},
        {"find", "https://example.org/", ShellResult::UnknownVerb},
        {"open", (dir_ / "missing.htm").string(), ShellResult::NotFound},
        {"open", fileUrl((dir_ / "missing.htm").string()) + "#start", ShellResult::NotFound},
        {"find", "relative-missing", ShellResult::NotFound},
        {"open", "", ShellResult::NotFound},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shell_.execute(c.verb, c.target, ""), c.result) << c.target;
    // No refused request may reach the starter: verb and existence checks come before any start.
    EXPECT_TRUE(starter_.started().empty());

    starter_.failNext(ENOENT);  // no xdg-open on this machine
    // With the next start failing with ENOENT the shell answers StartFailed, not NotFound, because
    // the target itself exists.
    EXPECT_EQ(shell_.execute("open", file_, ""), ShellResult::StartFailed);
    EXPECT_FALSE(qel::platform::describe(ShellResult::StartFailed).empty());
}

TEST(ScriptedShell, RecordsRequestsAndScriptsAnswers) {
    ScriptedShell shell;
    // answerNext scripts one answer; the second request falls back to Started.
    shell.answerNext(ShellResult::StartFailed);
    EXPECT_EQ(qel::platform::shellExecute("play", "a.wav", "/music"), ShellResult::StartFailed);
    // The directory argument may be left out.
    EXPECT_EQ(qel::platform::shellExecute("", "a.wav"), ShellResult::Started);
    const auto requests = shell.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].verb, "play");
    EXPECT_EQ(requests[0].target, "a.wav");
    EXPECT_EQ(requests[0].directory, "/music");
    EXPECT_EQ(requests[1].verb, "");
}

}  // namespace
