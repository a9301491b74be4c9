// The terminal form: status lines on stderr, questions on the terminal, and
// default answers when nobody is there to give them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/messages.h"
#include "platform/terminal_windows.h"
#include "qelutil_status.h"
#include "status/dialog_run.h"
#include "status/status_session.h"

// The process environment, copied so that the child can get one extra variable.
extern char **environ;

namespace {

// Run as a child (QEL_STATUS_CHILD set): a status window's life on the
// process's own terminal, the answer to its question as the exit code.
const bool childRan = [] {
    // This initializer runs at each start of the test binary; only a child started with
    // QEL_STATUS_CHILD does the status work, and it leaves through _exit before gtest runs any
    // tests.
    if (!std::getenv("QEL_STATUS_CHILD")) return false;
    StatusInit(nullptr, 0, 0);
    StatusOpen("Title", "Detail", nullptr);
    StatusSet("Working");
    const int32_t yes = StatusAsk("Overwrite it?", 1);
    StatusClose(1);
    // _exit skips stdio flushing, so buffered output is flushed first or the parent would never
    // read it.
    std::fflush(nullptr);
    // The answer becomes the exit code, 10 for yes and 20 for no; the fork branches use 99 when
    // execve fails.
    _exit(yes ? 10 : 20);
}();

// An environment with QEL_STATUS_CHILD added (made before fork: the child
// only calls what is safe between fork and exec).
std::vector<char *> childEnvironment() {
    // Static, so the pointer placed in the vector stays valid after this function returns.
    static char flag[] = "QEL_STATUS_CHILD=1";
    std::vector<char *> env;
    // Only the pointers are copied; the strings remain those of environ.
    for (char **e = environ; *e; ++e) env.push_back(*e);
    env.push_back(flag);
    // execve needs a null pointer to end the list.
    env.push_back(nullptr);
    return env;
}

// On Linux /proc/self/exe names this same test binary, so the child re-runs it. It is a writable
// array because argv takes char *.
char selfPath[] = "/proc/self/exe";

// Reads from fd until text appears (or 10 seconds pass); returns all read.
std::string readUntil(int fd, const std::string &text, std::string &all) {
    // all accumulates across calls, so text read during an earlier wait still counts and nothing
    // is read twice.
    while (all.find(text) == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        // Waits at most 10000 ms for each chunk; a timeout or a poll error ends the wait.
        if (poll(&p, 1, 10000) <= 0) break;
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // Zero means end of file and a negative value an error, as happens on the terminal once
        // the child has gone.
        if (got <= 0) break;
        all.append(buffer, size_t(got));
    }
    return all;
}

// The child's exit code; a child still running after 10 seconds is stopped
// (and reported as -1) so that a fault can't hang the test.
int exitCodeOf(pid_t pid) {
    int status = 0;
    // WNOHANG polls every 10 ms; 1000 polls come to roughly ten seconds before the child is
    // killed.
    for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
        if (waited == 1000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(10000);
    }
    // A child killed by a signal has no exit code and is reported as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TerminalStatus, QuestionsAreAskedOnATerminal) {
    std::vector<char *> env = childEnvironment();
    char *argv[] = {selfPath, nullptr};
    int master = -1;
    // forkpty gives the child a new pseudo-terminal as its standard streams, so the child sees a
    // terminal; master is the parent's end.
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Only execve and _exit run in the child; the environment was built before the fork.
        execve(selfPath, argv, env.data());
        _exit(99);
    }
    std::string all;
    // The answer is typed only once the prompt has appeared.
    readUntil(master, "[y]es / [n]o? ", all);
    ASSERT_EQ(write(master, "y\n", 2), 2);
    // On a terminal StatusClose(1) waits for Enter after showing Done, so the child cannot exit
    // without this second write.
    readUntil(master, "Press Enter for Done.", all);
    ASSERT_EQ(write(master, "\n", 1), 1);
    // 10 means the typed y was taken as yes.
    EXPECT_EQ(exitCodeOf(pid), 10) << all;
    close(master);
    EXPECT_NE(all.find("Title - Detail"), std::string::npos) << all;
    EXPECT_NE(all.find("Working"), std::string::npos) << all;
    EXPECT_NE(all.find("Title: Overwrite it?"), std::string::npos) << all;
}

TEST(TerminalStatus, WithoutATerminalTheDefaultsAnswerAndNothingWaits) {
    std::vector<char *> env = childEnvironment();
    char *argv[] = {selfPath, nullptr};
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Standard input comes from /dev/null, so no terminal is there and nothing can wait for an
        // answer.
        const int none = open("/dev/null", O_RDONLY);
        dup2(none, STDIN_FILENO);
        // The status lines are written to standard error, which the parent reads through the pipe.
        dup2(out[1], STDERR_FILENO);
        execve(selfPath, argv, env.data());
        _exit(99);
    }
    // With the parent's write end closed, the read sees end of file when the child exits instead
    // of waiting out the timeout.
    close(out[1]);
    std::string all;
    // The marker is never written, so reading stops only at end of file or timeout and collects
    // the whole transcript.
    readUntil(out[0], "\x04never", all);  // everything, until the child ends
    close(out[0]);
    EXPECT_EQ(exitCodeOf(pid), 20) << all;  // No, the default
    // The question is also echoed as a status line carrying the answer given by default.
    EXPECT_EQ(all, "Title - Detail\n  Working\nTitle: Overwrite it?\n  Overwrite it? No.\n");
}

// Terminal windows over files of the test's own.
class TerminalWindowsTest : public testing::Test {
protected:
    void SetUp() override {
        // Temporary files stand in for the terminal streams; each is both written and read back.
        out_ = std::tmpfile();
        in_ = std::tmpfile();
        ASSERT_TRUE(out_ && in_);
    }
    void TearDown() override {
        std::fclose(out_);
        std::fclose(in_);
    }
    std::unique_ptr<qel::platform::WindowSystem> windows(bool inIsTerminal) {
        return qel::platform::makeTerminalWindows({in_, out_, inIsTerminal, false});
    }
    // The input is rewound after writing so the windows read it from the start.
    void typeAhead(const char *text) {
        std::fputs(text, in_);
        std::rewind(in_);
    }
    // Flushes, then rewinds, so everything written so far is read back.
    std::string written() {
        std::fflush(out_);
        std::rewind(out_);
        std::string text;
        for (int c; (c = std::fgetc(out_)) != EOF;) text += char(c);
        return text;
    }

    FILE *out_ = nullptr, *in_ = nullptr;
};

struct Report : qel::platform::WindowReceiver {
    void receiveData(const qel::platform::CopyDataBlock &block) override {
        // assign replaces, so only the last report received is kept.
        text.assign(static_cast<const char *>(block.data), block.count);
    }
    std::string text;
};

TEST_F(TerminalWindowsTest, StatusLinesAndTheFinalReport) {
    auto terminal = windows(false);
    Report report;
    const auto reportWindow = qel::platform::registerWindow(&report);
    qel::util::StatusSession session;
    session.init(*terminal, nullptr, reportWindow, false);
    ASSERT_TRUE(session.open("A", "B", nullptr));
    session.set("C");
    session.set("C");  // unchanged: not printed twice
    session.set("D");
    // Without a terminal nobody can press Done, so close(true) does not wait.
    session.close(true);  // nobody to press Done: returns at once
    qel::platform::unregisterWindow(reportWindow);
    EXPECT_EQ(written(), "A - B\n  C\n  D\n");
    // 11 bytes, terminator included; the report holds only the latest status line, D.
    EXPECT_EQ(report.text, std::string("A - B\r\n  D", 11));
}

TEST_F(TerminalWindowsTest, StatusCloseWaitsForEnterOnATerminal) {
    auto terminal = windows(true);
    // The queued newline is the Enter that the close below waits for.
    typeAhead("\n");
    qel::util::StatusSession session;
    session.init(*terminal, nullptr, 0, false);
    ASSERT_TRUE(session.open("A", "B", nullptr));
    session.set("C");
    session.close(true);
    EXPECT_EQ(written(), "A - B\n  C\nPress Enter for Done.\n");
    // After Done is confirmed with Enter, the test expects the session to count as cancelled.
    EXPECT_TRUE(session.cancelled());
}

// The dialog's work: reports progress, then returns what the test wants.
struct Work {
    // run is filled in after the DialogRun exists, because DialogRun is built with a pointer to
    // this Work.
    qel::util::DialogRun *run;
    int32_t result;
};

// Sets item 100's text from inside the work, then returns the result the test chose.
int32_t QEL_CALL doWork(void *data, QELWindowHandle) {
    auto *work = static_cast<Work *>(data);
    work->run->setItemText(100, "Halfway");
    return work->result;
}

// Global, because recordCommand is passed as a plain function and has no object to write to.
std::vector<int32_t> commands;
int32_t QEL_CALL recordCommand(int32_t id, QELWindowHandle) {
    commands.push_back(id);
    return 0;
}

qel::platform::DialogLayout workLayout() {
    qel::platform::DialogLayout layout;
    layout.caption = "Work";
    // Item 100 is the progress text and item 2 the default button labelled "&Cancel"; the geometry
    // does not matter on a terminal.
    layout.items = {{100, qel::platform::DialogItem::Text, "Starting", 0, 0, 10, 10},
                    {2, qel::platform::DialogItem::DefaultButton, "&Cancel", 0, 0, 10, 10}};
    return layout;
}

TEST_F(TerminalWindowsTest, DialogWorkerReturningZeroEndsDone) {
    auto terminal = windows(false);
    commands.clear();
    Work work{nullptr, 0};
    auto run = std::make_shared<qel::util::DialogRun>(doWork, &work, recordCommand, false);
    work.run = run.get();
    // Compared with the five case below, a final argument of 1 gives the printed transcript and 0
    // prints nothing.
    EXPECT_EQ(run->run(*terminal, workLayout(), 0, 1), 0);
    // A zero result leaves the dialog open, and its caption gains " - Done!".
    EXPECT_EQ(written(), "Work\n  Halfway\nWork - Done!\n");
    // The default button's id, 2, is recorded once: the button pressed on behalf of the absent
    // user.
    EXPECT_EQ(commands, std::vector<int32_t>{2});  // Done pressed for the absent user
}

TEST_F(TerminalWindowsTest, DialogWorkerReturningFiveClosesItself) {
    auto terminal = windows(false);
    commands.clear();
    Work work{nullptr, 5};
    auto run = std::make_shared<qel::util::DialogRun>(doWork, &work, recordCommand, false);
    work.run = run.get();
    // A nonzero result is returned unchanged and closes the dialog without any command.
    EXPECT_EQ(run->run(*terminal, workLayout(), 0, 0), 5);
    EXPECT_EQ(written(), "");  // shown hidden
    EXPECT_TRUE(commands.empty());
}

// Atomic, because the timer callback and the spinning worker can run on different threads.
std::atomic<int> ticks{0};
std::atomic<QELWindowHandle> tickedDialog{0};
void QEL_CALL tick(QELWindowHandle dialog) {
    tickedDialog = dialog;
    ++ticks;
}

int32_t QEL_CALL workUntilTicked(void *data, QELWindowHandle) {
    // The worker starts the timer and then spins until three ticks, which shows that ticks arrive
    // while the work is still running.
    static_cast<Work *>(data)->run->setTimer(tick, 1);
    while (ticks < 3) std::this_thread::yield();
    return 7;
}

TEST_F(TerminalWindowsTest, DialogTimerTicksOnTheDialogWhileTheWorkRuns) {
    auto terminal = windows(false);
    ticks = 0;
    Work work{nullptr, 0};
    auto run = std::make_shared<qel::util::DialogRun>(workUntilTicked, &work, nullptr, false);
    work.run = run.get();
    EXPECT_EQ(run->run(*terminal, workLayout(), 0, 0), 7);
    EXPECT_GE(ticks.load(), 3);
    // The timer callback receives the dialog's own handle.
    EXPECT_EQ(tickedDialog.load(), run->handle());
}

}  // namespace
