// Running a program of the build from a test: its exit status and what it
// wrote to standard output and error.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace qel::test {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string output;
};

// Runs build/bin/<program> with arguments (a shell word list), stdin empty.
inline ProgramRun runProgram(const std::string &program, const std::string &arguments) {
    // Built piece by piece: g++ 12 sees a false overrun in a chain of + here.
    std::string command = QEL_BINARY_DIR;
    command.append("/bin/").append(program).append(" ").append(arguments);
    command.append(" 2>&1 </dev/null");
    ProgramRun run;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace qel::test
