// Window handles and the data copy, within this process and to another one.
#include "platform/window_handles.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/window_system.h"

extern char **environ;

namespace {

using namespace qel::platform;

// A receiver that can be waited on.
struct Inbox : WindowReceiver {
    // Each delivery becomes one line sender:tag:count:data; lock and arrived let waitFor on
    // another thread see each new line.
    void receiveData(const CopyDataBlock &block) override {
        std::lock_guard guard(lock);
        // Long blocks are noted by their size and first bytes.
        const std::string data(static_cast<const char *>(block.data), std::min(block.count, 8u));
        // The 100000-byte block therefore logs as 5:4660:100000:xxxxxxxx.
        lines.push_back(std::to_string(block.sender) + ":" + std::to_string(block.tag) + ":" +
                        std::to_string(block.count) + ":" + data);
        arrived.notify_all();
    }
    void receiveMessage(uint32_t message) override {
        std::lock_guard guard(lock);
        lines.push_back("message:" + std::to_string(message));
        arrived.notify_all();
    }
    bool waitFor(size_t count) {
        std::unique_lock guard(lock);
        // Waits at most 10 seconds; false means fewer than count lines arrived.
        return arrived.wait_for(guard, std::chrono::seconds(10),
                                [&] { return lines.size() >= count; });
    }
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::string> lines;
};

// Run as a child (QEL_WINDOW_CHILD set): registers a window, prints its
// handle, prints what reaches it, and ends when its stdin does.
const bool childRan = [] {
    // Only the re-executed child has the variable; in the test process the initializer returns
    // false and the tests run normally.
    if (!std::getenv("QEL_WINDOW_CHILD")) return false;
    static Inbox inbox;
    const WindowHandle window = registerWindow(&inbox);
    // The handle is the first stdout line, which the parent reads to address this window.
    std::printf("%lu\n", static_cast<unsigned long>(window));
    std::fflush(stdout);
    // Two deliveries are expected: the message and the data block.
    const bool got = inbox.waitFor(2);
    for (const std::string &line : inbox.lines) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    // Blocks until the parent closes its end of stdin, keeping the process and its window alive
    // while the parent checks them.
    for (char c; read(STDIN_FILENO, &c, 1) == 1;) {
    }
    // _exit leaves without running the tests; the exit code tells the parent whether both
    // deliveries came.
    _exit(got ? 0 : 1);
}();

TEST(WindowHandles, NameTheirProcessAndFitASwitchValue) {
    Inbox inbox;
    // a has a receiver, b has none.
    const WindowHandle a = registerWindow(&inbox), b = registerWindow();
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(processOfWindow(a), getpid());
    // Handles stay within the positive int32 range.
    EXPECT_LE(a, WindowHandle(INT32_MAX));
    EXPECT_TRUE(windowExists(a));
    EXPECT_TRUE(windowExists(b));

    // Within one process delivery is complete when the call returns, so lines is checked without
    // waitFor.
    EXPECT_TRUE(sendCopyData(a, {b, 9, 3, "abc"}));
    EXPECT_TRUE(sendWindowMessage(a, 2304));
    EXPECT_EQ(inbox.lines,
              (std::vector<std::string>{std::to_string(b) + ":9:3:abc", "message:2304"}));
    EXPECT_FALSE(sendCopyData(b, {a, 9, 3, "abc"}));  // b has no receiver

    unregisterWindow(a);
    unregisterWindow(b);
    // After unregistering, the handle neither exists nor accepts data, and nothing more reaches
    // inbox.
    EXPECT_FALSE(windowExists(a));
    EXPECT_FALSE(sendCopyData(a, {b, 9, 3, "abc"}));
    EXPECT_EQ(inbox.lines.size(), 2u);
    // Handle 0 never names a window.
    EXPECT_FALSE(windowExists(0));
}

std::string readLine(int fd) {
    std::string line;
    // One byte per read, so nothing past the newline is consumed; stops at newline, end of pipe,
    // 256 characters or 10 seconds without data.
    for (char c; line.size() < 256;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0 || read(fd, &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    return line;
}

TEST(WindowHandles, DataReachesAWindowOfAnotherProcess) {
    // The child runs this same binary through /proc/self/exe with QEL_WINDOW_CHILD added to a copy
    // of the environment, so its static initializer takes the child path.
    static char flag[] = "QEL_WINDOW_CHILD=1";
    static char self[] = "/proc/self/exe";
    std::vector<char *> env;
    for (char **e = environ; *e; ++e) env.push_back(*e);
    env.push_back(flag);
    env.push_back(nullptr);
    char *argv[] = {self, nullptr};
    int out[2], in[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(in), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(in[0], STDIN_FILENO);
        // The child drops its copy of the write end; otherwise its stdin would never reach end of
        // file.
        close(in[1]);
        execve(self, argv, env.data());
        // Reached only if execve fails.
        _exit(99);
    }
    // With the parent's copies closed, readLine sees end of file at once if the child dies.
    close(out[1]);
    close(in[0]);
    const WindowHandle child = std::strtoul(readLine(out[0]).c_str(), nullptr, 10);
    ASSERT_EQ(processOfWindow(child), pid);
    EXPECT_TRUE(windowExists(child));
    EXPECT_FALSE(windowExists(child + 1));  // a slot nobody registered
    EXPECT_TRUE(sendWindowMessage(child, 2304));
    const std::string text(100000, 'x');  // more than one socket buffer's worth
    EXPECT_TRUE(sendCopyData(child, {5, 4660, uint32_t(text.size()), text.data()}));
    // The message was sent first and is expected first.
    EXPECT_EQ(readLine(out[0]), "message:2304");
    EXPECT_EQ(readLine(out[0]), "5:4660:100000:xxxxxxxx");
    close(in[1]);  // the child may end now
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    // Exit code 0 means the child got both deliveries within its 10-second wait.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(windowExists(child));  // its process is gone
    EXPECT_FALSE(sendCopyData(child, {5, 1, 1, "x"}));
}

TEST(MessageBoxes, ThirdDefaultButtonAnswersCancel) {
    // With three buttons, DefaultButton3 picks the third answer, Cancel; no default flag means the
    // first, Yes.
    EXPECT_EQ(defaultAnswer(mb::YesNoCancel | mb::DefaultButton3), AnswerCancel);
    EXPECT_EQ(defaultAnswer(mb::YesNoCancel | mb::DefaultButton2), AnswerNo);
    EXPECT_EQ(defaultAnswer(mb::YesNoCancel), AnswerYes);
}

// Sets environment variables for one test and puts them back afterwards.
class Environment {
public:
    // Records the old value and whether it was set before changing it; a null value unsets the
    // variable.
    void set(const char *name, const char *value) {
        const char *old = std::getenv(name);
        saved_.push_back({name, old ? old : "", old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment() {
        // Restores in reverse order, so a name set twice ends at its value from before the first
        // set.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->present)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved {
        std::string name, value;
        bool present;
    };
    std::vector<Saved> saved_;
};

TEST(DisplayAvailable, NeedsADisplayThatAnswers) {
    struct Case {
        const char *qpa, *x11, *wayland;
        bool available;
    };
    // offscreen needs no display; empty strings count as unset; a local X display must answer, one
    // on another host counts as available, and a Wayland socket that is not there gives false.
    const Case cases[] = {
        {"offscreen", nullptr, nullptr, true},
        {nullptr, nullptr, nullptr, false},
        {"", "", "", false},
        {nullptr, ":31999", nullptr, false},  // no such local X server
        {nullptr, "elsewhere:0", nullptr, true},
        {nullptr, nullptr, "/nonexistent/wayland-9", false},
    };
    for (const Case &c : cases) {
        // A fresh Environment per case puts all three variables back before the next one.
        Environment env;
        env.set("QT_QPA_PLATFORM", c.qpa);
        env.set("DISPLAY", c.x11);
        env.set("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(displayAvailable(), c.available)
            << (c.qpa ? c.qpa : "-") << ' ' << (c.x11 ? c.x11 : "-") << ' '
            << (c.wayland ? c.wayland : "-");
    }
}

}  // namespace
