// Starting programs without waiting for them. Programs and tests start every
// process through the installed ProcessStarter: the system form forks and
// executes, tests install a ScriptedProcessStarter that records the requests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qel::platform {

// Splits a command line into arguments the way Windows programs split theirs:
// blanks and tabs separate arguments; double quotes group blanks into one
// argument and may sit anywhere in it; inside quotes "" is a literal quote;
// 2n backslashes before a quote give n backslashes and the quote groups,
// 2n+1 backslashes give n backslashes and a literal quote; other backslashes
// are plain characters. The first argument (the program) only honours
// quotes: backslashes in it are always plain.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

// Whether a start worked; error holds the errno of the failure.
struct StartResult {
    bool started = false;
    int error = 0;
    explicit operator bool() const { return started; }
    std::string message() const;  // "" when started, else the system's text
};

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // Starts argv[0] with the arguments argv[1..] in workingDir (empty: the
    // caller's current folder), detached from the caller, and returns as soon
    // as the program runs or has failed to start. argv[0] is a path (it holds
    // a '/', resolved with findProgram) or a name looked up on PATH.
    virtual StartResult start(const std::vector<std::string> &argv,
                              const std::string &workingDir) = 0;
};

// The process-wide starter (the system form until one is installed).
ProcessStarter &processStarter();
// Installs a starter for the whole process; nullptr restores the system form.
// The caller keeps ownership and uninstalls before destroying it.
void installProcessStarter(ProcessStarter *starter);

// Shorthands for processStarter().start(...).
StartResult startProgram(const std::vector<std::string> &argv, std::string_view workingDir = {});
// Splits commandLine (splitCommandLine) and starts it; an empty line fails
// with EINVAL. As on Windows, a program path that is not in quotes may hold
// blanks: when the first word names no program, the shortest run of words
// that does (findProgram) is the program.
StartResult startCommandLine(std::string_view commandLine, std::string_view workingDir = {});

// The program that a path written for Windows names here: the path itself
// when it is an executable file, else the executable file in the same folder
// whose name equals the path's last part without regard to case, first as it
// is, then without a trailing ".exe" (".../bin/QELAna.EXE" finds
// ".../bin/QELAna"). Empty when there is none. A relative path is taken from
// the current folder.
std::string findProgram(std::string_view path);

// Full path of the running program, and the folder that holds it (no
// trailing '/'); empty when the system can't tell.
std::string currentProgramPath();
std::string currentProgramDirectory();

// System form: a double fork, so the started program is never the caller's
// child and leaves no zombie; a failure to execute is reported back through
// a pipe.
class SystemProcessStarter final : public ProcessStarter {
public:
    StartResult start(const std::vector<std::string> &argv, const std::string &workingDir) override;
};

// Test form: records every request and answers from a script (started, once
// the script is used up). Thread-safe.
class ScriptedProcessStarter final : public ProcessStarter {
public:
    struct Started {
        std::vector<std::string> argv;
        std::string workingDir;
    };
    ScriptedProcessStarter();            // installs itself
    ~ScriptedProcessStarter() override;  // restores the system form
    // The next request fails with this errno (0 scripts a success).
    void failNext(int error);
    std::vector<Started> started() const;
    StartResult start(const std::vector<std::string> &argv, const std::string &workingDir) override;

private:
    struct State;
    State *state_;
};

}  // namespace qel::platform
