// Programs named the Windows way ("...\QELAna.EXE") found among this
// platform's programs, and command lines whose program path holds blanks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "../../support/scratch_dir.h"
#include "platform/process.h"

namespace qel::platform {
namespace {

using qel::test::ScratchDir;

// Writes a shell script; executable false gives mode 0644, so the file exists but cannot be run.
void WriteProgram(const std::string &path, const std::string &body, bool executable = true) {
    qel::test::writeBytes(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), executable ? 0755 : 0644);
}

TEST(FindProgram, MatchesTheNameWithoutCaseAndWithoutExe) {
    ScratchDir dir;
    WriteProgram(dir.path("QELAna"), "exit 0\n");
    WriteProgram(dir.path("Notes.txt"), "exit 0\n", false);
    WriteProgram(dir.path("TaviPlay.exe"), "exit 0\n");
    // Asked names may differ in case and may carry .EXE, which is dropped when no file has the
    // full name; a file that cannot be run, a missing folder and a name that is only '.exe' find
    // nothing.
    const struct {
        std::string asked;
        std::string found;
    } cases[] = {
        {dir.path("QELAna"), dir.path("QELAna")},
        {dir.path("QELAna.EXE"), dir.path("QELAna")},
        {dir.path("qelana.exe"), dir.path("QELAna")},
        {dir.path("qelANA"), dir.path("QELAna")},
        {dir.path("TAVIPLAY.EXE"), dir.path("TaviPlay.exe")},  // the name as it is comes first
        {dir.path("Notes.txt"), ""},                           // not executable
        {dir.path("Missing.exe"), ""},
        {dir.path("no-folder/QELAna.EXE"), ""},
        {dir.path(".exe"), ""},
        {"", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(findProgram(c.asked), c.found) << c.asked;
}

// Waits until the started program has written its file.
std::string WaitForFile(const std::string &path) {
    // Up to 500 tries 10 ms apart, about five seconds; the script's last output, from pwd, ends in
    // a newline, so a trailing newline means the file is complete.
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!text.empty() && text.back() == '\n') return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Empty on timeout, which fails the caller's comparison.
    return {};
}

TEST(StartCommandLine, RunsTheProgramOfAWindowsStyleLine) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.path("my tools"));
    const std::string out = dir.path("args.txt");
    WriteProgram(dir.path("my tools/Marker"), "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" +
                                                  out + "'; pwd >> '" + out + "'\n");
    // The program path holds a blank and the wrong case and suffix; the double and trailing blanks
    // must add no empty arguments, and the quotes keep 'my clip.tav' as one argument.
    const StartResult started = startCommandLine(
        dir.path("my tools/") + "MARKER.EXE  \"my clip.tav\" /! /#42 ", dir.dir().string());
    ASSERT_TRUE(started) << started.message();
    // Brackets around each argument show any lost or split one; the pwd line proves the working
    // folder was applied.
    EXPECT_EQ(WaitForFile(out), "[my clip.tav][/!][/#42]" + dir.dir().string() + "\n");

    // A missing program or a missing folder makes the start fail.
    EXPECT_FALSE(startCommandLine(dir.path("my tools/") + "Missing.EXE \"x\""));
    EXPECT_FALSE(startCommandLine(dir.path("no such/") + "Marker.EXE \"x\""));
}

TEST(StartCommandLine, TheScriptedStarterSeesTheLineSplit) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.path("my tools"));
    WriteProgram(dir.path("my tools/QELSIw"), "exit 0\n");
    ScriptedProcessStarter starter;
    ASSERT_TRUE(startCommandLine(dir.path("my tools/") + "QELSIw.EXE /#7", "/w"));
    // No program exists at this path; the scripted starter still receives the split line.
    ASSERT_TRUE(startCommandLine("/opt/qel/bin/QELAna.EXE \"a b.tav\""));
    ASSERT_EQ(starter.started().size(), 2u);
    // argv[0] keeps the line's own spelling with .EXE, and the quotes are gone from the argument.
    EXPECT_EQ(starter.started()[0].argv,
              (std::vector<std::string>{dir.path("my tools/") + "QELSIw.EXE", "/#7"}));
    EXPECT_EQ(starter.started()[0].workingDir, "/w");
    EXPECT_EQ(starter.started()[1].argv,
              (std::vector<std::string>{"/opt/qel/bin/QELAna.EXE", "a b.tav"}));
}

}  // namespace
}  // namespace qel::platform
