/*
 * Tests the process helpers. splitCommandLine follows Windows quoting rules, SystemProcessStarter
 * makes real detached starts and reports errno on failure, and ScriptedProcessStarter records the
 * requests made through startCommandLine and startProgram while it exists. Each real start runs in
 * a temporary folder of its own; the current program's path is checked against the build tree.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using qel::platform::ScriptedProcessStarter;
using qel::platform::splitCommandLine;
using qel::platform::StartResult;
using qel::platform::SystemProcessStarter;
using Args = std::vector<std::string>;

namespace {

struct SplitCase {
    const char *line;
    Args args;
};

// Backslashes are literal unless they come before a quote. 2n backslashes and a quote give n
// backslashes and toggle quoting, while 2n+1 give n and a literal quote; so a\\\"b gives a\"b, and
// "" inside quotes gives one quote. A quoted program name keeps its backslashes, so "C:\dir\"prog
// gives C:\dir\prog.
TEST(SplitCommandLine, FollowsTheWindowsRules) {
    const SplitCase cases[] = {
        {R"(QELAna "/home/me/My Videos/a b.tav")", {"QELAna", "/home/me/My Videos/a b.tav"}},
        {R"("/opt/my tools/tool" x)", {"/opt/my tools/tool", "x"}},
        {R"(C:\dir\prog.exe x)", {R"(C:\dir\prog.exe)", "x"}},
        {R"("C:\dir\"prog x)", {R"(C:\dir\prog)", "x"}},
        {"  prog\t a   b  ", {"prog", "a", "b"}},
        {R"(prog a\"b)", {"prog", R"(a"b)"}},
        {R"(prog a\\\"b)", {"prog", R"(a\"b)"}},
        {R"(prog "a\\" b)", {"prog", R"(a\)", "b"}},
        {R"(prog a\\\\"b c")", {"prog", R"(a\\b c)"}},
        {R"(prog a\b\\c)", {"prog", R"(a\b\\c)"}},
        {R"(prog "a""b")", {"prog", R"(a"b)"}},
        {R"(prog "" x)", {"prog", "", "x"}},
        {R"(prog /x"two words"/y)", {"prog", "/xtwo words/y"}},
        {R"(prog "unterminated arg)", {"prog", "unterminated arg"}},
        {"", {}},
        {" \t ", {}},
    };
    for (const SplitCase &c : cases) EXPECT_EQ(splitCommandLine(c.line), c.args) << c.line;
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid and test name keep concurrent runs and tests apart; the folder is emptied before
        // and after.
        dir_ = fs::temp_directory_path() /
               ("qel-process-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Waits (up to 10 s) for a file a started program writes, then reads it.
    static std::string waitForFile(const fs::path &path) {
        // Polls 1000 × 10 ms for the ".done" marker, which the script touches only after out.txt
        // is written; on timeout it reads whatever is there.
        for (int i = 0; i < 1000 && !fs::exists(path.string() + ".done"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
};

TEST_F(TempFolder, StartsDetachedInTheWorkingFolder) {
    SystemProcessStarter starter;
    const fs::path out = dir_ / "out.txt";
    // Prints the working folder, $1 and the parent's pid; the extra "sh" fills $0 so "one arg"
    // arrives whole as $1.
    const std::string script = "printf '%s|%s|%s' \"$PWD\" \"$1\" \"$PPID\" > '" + out.string() +
                               "'; touch '" + out.string() + ".done'";
    const StartResult result = starter.start({"sh", "-c", script, "sh", "one arg"}, dir_.string());
    ASSERT_TRUE(result) << result.message();
    const std::string text = waitForFile(out);
    const std::string expected = dir_.string() + "|one arg|";
    ASSERT_EQ(text.substr(0, expected.size()), expected);
    // The program was handed on to another parent: we never wait for it.
    EXPECT_NE(text.substr(expected.size()), std::to_string(::getpid()));
}

// A program missing from PATH or from a full path gives ENOENT, a non-executable file EACCES, a
// missing working folder ENOENT and an empty argv EINVAL, each with a message.
TEST_F(TempFolder, ReportsWhyAProgramCannotStart) {
    SystemProcessStarter starter;
    const fs::path plain = dir_ / "not-executable";
    std::ofstream(plain) << "data";
    struct Case {
        Args argv;
        std::string workingDir;
        int error;
    } cases[] = {
        {{"qel-no-such-program-anywhere"}, "", ENOENT},
        {{(dir_ / "missing").string()}, "", ENOENT},
        {{plain.string()}, "", EACCES},
        {{"true"}, (dir_ / "no-such-folder").string(), ENOENT},
        {{}, "", EINVAL},
    };
    for (const Case &c : cases) {
        const StartResult result = starter.start(c.argv, c.workingDir);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, c.error) << (c.argv.empty() ? "(empty)" : c.argv[0]);
        EXPECT_FALSE(result.message().empty());
    }
}

TEST(ScriptedProcessStarter, RecordsRequestsAndScriptsFailures) {
    ScriptedProcessStarter starter;
    // failNext affects only the next start, and the failed request is still recorded. A blank
    // command line fails with EINVAL and is not recorded, leaving 2 entries.
    starter.failNext(ENOENT);
    const StartResult failed = qel::platform::startCommandLine(R"(TaviPlay "a b.tav")", "/tmp");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error, ENOENT);
    EXPECT_TRUE(qel::platform::startProgram({"QELAna", "x.tav"}));
    EXPECT_EQ(qel::platform::startCommandLine("  ").error, EINVAL);

    const auto started = starter.started();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].argv, (Args{"TaviPlay", "a b.tav"}));
    EXPECT_EQ(started[0].workingDir, "/tmp");
    EXPECT_EQ(started[1].argv, (Args{"QELAna", "x.tav"}));
    EXPECT_EQ(started[1].workingDir, "");
}

TEST(CurrentProgram, IsThisTestProgram) {
    EXPECT_EQ(fs::path(qel::platform::currentProgramPath()).filename(),
              "test_platform_process_shell");
    // canonical resolves links on both sides before comparing with the build's tests folder.
    EXPECT_EQ(fs::canonical(qel::platform::currentProgramDirectory()),
              fs::canonical(fs::path(QEL_BINARY_DIR) / "tests"));
}

}  // namespace
