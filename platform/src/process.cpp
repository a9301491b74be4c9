/*
 * Starts external programs detached from the caller and splits command lines into argument lists.
 * startCommandLine splits a line, then retries with splitAtProgramWithBlanks for an unquoted
 * program path that contains blanks, and hands argv to the installed ProcessStarter, which is
 * SystemProcessStarter when none is installed. SystemProcessStarter resolves argv[0] by PATH
 * lookup or by a case-insensitive match that may also drop a trailing ".exe". It then forks twice,
 * so the program runs in a new session and is not a child of the caller. An errno sent back
 * through a close-on-exec pipe reports whether the chdir, the second fork or execve failed.
 * ScriptedProcessStarter installs itself on construction, records each request and answers from a
 * queue of errors.
 */
#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "script.h"

extern char **environ;

namespace qel::platform {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The program's name: quotes group, nothing is escaped.
std::string takeProgramName(std::string_view line, size_t &i) {
    std::string name;
    bool quoted = false;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            // A quote only toggles grouping and is dropped, so `"/my dir/x" y` yields `/my dir/x`,
            // stopping at the blank after the closing quote.
            quoted = !quoted;
        } else if (!quoted && isBlank(c)) {
            break;
        } else {
            name += c;
        }
    }
    return name;
}

std::string takeArgument(std::string_view line, size_t &i) {
    std::string arg;
    bool quoted = false;
    while (i < line.size()) {
        const char c = line[i];
        // Backslashes are literal unless a quote follows. Before a quote, 2n backslashes give n
        // and the quote toggles grouping, while 2n+1 give n plus a literal quote. For example,
        // `a\\\"b` (three backslashes) yields `a\"b`.
        if (c == '\\') {
            size_t count = 0;
            while (i < line.size() && line[i] == '\\') ++count, ++i;
            const bool beforeQuote = i < line.size() && line[i] == '"';
            arg.append(beforeQuote ? count / 2 : count, '\\');
            if (beforeQuote && count % 2 == 1) arg += '"', ++i;
            continue;
        }
        if (c == '"') {
            // Inside quotes, a doubled quote gives one literal quote and grouping stays on, so
            // `"a""b"` yields `a"b`.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                arg += '"';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        if (!quoted && isBlank(c)) break;
        arg += c;
        ++i;
    }
    return arg;
}

bool isExecutableFile(const std::string &path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular executable file also qualifies.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// path taken from the caller's current folder; "" when that can't be told.
std::string absolutePath(const std::string &path) {
    // Empty and absolute paths are returned unchanged; only a getcwd failure produces "".
    if (path.empty() || path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return {};
    return std::string(cwd) + "/" + path;
}

// argv[0] as the path to execute: a name is looked up on PATH, a relative
// path is taken from the caller's current folder (not the working folder).
std::string resolveProgram(const std::string &program, int &error) {
    if (program.empty()) {
        error = ENOENT;
        return {};
    }
    if (program.find('/') != std::string::npos) {
        // Executing a path that names no program reports why it can't run.
        const std::string found = findProgram(program);
        const std::string path = found.empty() ? absolutePath(program) : found;
        // The path here contains a '/', so it can be empty only when getcwd failed for a relative
        // path.
        if (path.empty()) error = ENOENT;
        return path;
    }
    const char *pathVar = std::getenv("PATH");
    // Without PATH, a fixed list of three standard folders is searched.
    const std::string_view path = pathVar ? pathVar : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        // find returns npos for the last element; min turns that into the end of the string.
        const size_t end = std::min(path.find(':', start), path.size());
        // An empty element, from "::" or a leading or trailing ':', stands for the current folder.
        const std::string_view dir = end == start ? "." : path.substr(start, end - start);
        const std::string candidate = std::string(dir) + "/" + program;
        if (isExecutableFile(candidate)) return candidate;
        if (end == path.size()) break;
        start = end + 1;
    }
    error = ENOENT;
    return {};
}

// Runs in the forked children: async-signal-safe calls only.
[[noreturn]] void reportAndExit(int pipeOut, int error, int status) {
    // The errno travels as the raw bytes of an int; the parent treats exactly sizeof(int) bytes as
    // a failure report.
    ssize_t ignored = ::write(pipeOut, &error, sizeof error);
    (void)ignored;
    ::_exit(status);
}

[[noreturn]] void runGrandchild(const char *path, char *const *argv, const char *workingDir,
                                int pipeOut) {
    if (workingDir && ::chdir(workingDir) != 0) reportAndExit(pipeOut, errno, 127);
    struct sigaction deflt {};
    deflt.sa_handler = SIG_DFL;
    // Handlers and the signal mask inherited from the caller are reset so the program starts with
    // default signal handling; results for signals that cannot be changed are ignored.
    for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &deflt, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(path, argv, environ);
    // Reached only when execve fails. On success the close-on-exec write end closes and nothing is
    // written.
    reportAndExit(pipeOut, errno, 127);
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The executable in folder whose name equals name without regard to case.
std::string findNoCase(const std::string &folder, std::string_view name) {
    DIR *dir = ::opendir(folder.c_str());
    if (!dir) return {};
    std::string found;
    // The first match in readdir order wins, so with several case variants present the choice
    // depends on directory order.
    while (const dirent *entry = ::readdir(dir)) {
        const std::string candidate = folder + "/" + entry->d_name;
        if (equalNoCase(entry->d_name, name) && isExecutableFile(candidate)) {
            found = candidate;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// argv of a line whose unquoted program path holds blanks ("/my tools/x.exe
// a b"): the shortest run of words naming a program, then the arguments.
std::optional<std::vector<std::string>> splitAtProgramWithBlanks(std::string_view line) {
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    const size_t firstQuote = line.find('"');
    size_t end = line.find_first_of(" \t");
    // Only a blank that comes before any quote can lie inside an unquoted program path; a line
    // with no blank keeps the normal split.
    if (end == std::string_view::npos || end > firstQuote) return std::nullopt;
    // The first word must contain a '/' and must not already name a program; otherwise the normal
    // split is right.
    if (line.substr(0, end).find('/') == std::string_view::npos ||
        !findProgram(line.substr(0, end)).empty())
        return std::nullopt;
    // Words are added one at a time. For "/my tools/x.exe a b", the first candidate tried is "/my
    // tools/x.exe".
    while (end != std::string_view::npos && end < firstQuote) {
        size_t next = end;
        while (next < line.size() && isBlank(line[next])) ++next;
        end = std::min(line.find_first_of(" \t", next), line.size());
        const std::string_view program = line.substr(0, end);
        if (end > firstQuote) break;
        if (!findProgram(program).empty()) {
            // The placeholder "x" makes splitCommandLine parse the remainder as arguments under
            // takeArgument's rules, so argv is never empty here and argv[0] can be overwritten.
            std::vector<std::string> argv = splitCommandLine("x" + std::string(line.substr(end)));
            argv[0] = std::string(program);
            return argv;
        }
        if (end == line.size()) break;
    }
    return std::nullopt;
}

SystemProcessStarter systemStarter;
// When this is null, processStarter falls back to systemStarter.
std::atomic<ProcessStarter *> installed{nullptr};

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view commandLine) {
    std::vector<std::string> args;
    size_t i = 0;
    while (i < commandLine.size() && isBlank(commandLine[i])) ++i;
    // A blank or empty line gives an empty vector, which startCommandLine reports as EINVAL.
    if (i == commandLine.size()) return args;
    args.push_back(takeProgramName(commandLine, i));
    for (;;) {
        while (i < commandLine.size() && isBlank(commandLine[i])) ++i;
        if (i == commandLine.size()) break;
        args.push_back(takeArgument(commandLine, i));
    }
    return args;
}

std::string StartResult::message() const {
    return started ? std::string() : std::strerror(error);
}

ProcessStarter &processStarter() {
    ProcessStarter *starter = installed.load();
    return starter ? *starter : systemStarter;
}

void installProcessStarter(ProcessStarter *starter) {
    installed.store(starter);
}

StartResult startProgram(const std::vector<std::string> &argv, std::string_view workingDir) {
    return processStarter().start(argv, std::string(workingDir));
}

StartResult startCommandLine(std::string_view commandLine, std::string_view workingDir) {
    std::vector<std::string> argv = splitCommandLine(commandLine);
    if (argv.empty()) return {false, EINVAL};
    // The blank-aware split replaces the plain one only when it found an existing program.
    if (auto withBlanks = splitAtProgramWithBlanks(commandLine)) argv = std::move(*withBlanks);
    return startProgram(argv, workingDir);
}

std::string findProgram(std::string_view path) {
    const std::string full = absolutePath(std::string(path));
    if (full.empty()) return {};
    if (isExecutableFile(full)) return full;
    const size_t slash = full.rfind('/');
    // full is absolute, so a slash is always found. "/x" gives folder "/", and "/opt/Tool" gives
    // folder "/opt" with name "Tool".
    const std::string folder = slash == 0 ? "/" : full.substr(0, slash);
    const std::string_view name = std::string_view(full).substr(slash + 1);
    if (name.empty()) return {};
    std::string found = findNoCase(folder, name);
    // A name longer than four characters ending in ".exe" in any case is also tried without the
    // suffix, so "/opt/tool.EXE" can resolve to "/opt/tool".
    if (found.empty() && name.size() > 4 && equalNoCase(name.substr(name.size() - 4), ".exe"))
        found = findNoCase(folder, name.substr(0, name.size() - 4));
    return found;
}

std::string currentProgramPath() {
    char buffer[PATH_MAX + 1];
    // readlink adds no terminator; the returned length bounds the string.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (length <= 0) return {};
    return std::string(buffer, size_t(length));
}

std::string currentProgramDirectory() {
    const std::string path = currentProgramPath();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

StartResult SystemProcessStarter::start(const std::vector<std::string> &argv,
                                        const std::string &workingDir) {
    if (argv.empty()) return {false, EINVAL};
    int error = 0;
    const std::string path = resolveProgram(argv[0], error);
    if (path.empty()) return {false, error};

    // Everything the children need is prepared before forking.
    std::vector<char *> args;
    // execve takes char* const*, hence the const_cast. The pointers stay valid in the children
    // because fork copies the address space.
    for (const std::string &arg : argv) args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    const char *dir = workingDir.empty() ? nullptr : workingDir.c_str();

    int fds[2];
    // Close-on-exec on both ends means a successful execve in the grandchild leaves the parent
    // reading end of file.
    if (::pipe2(fds, O_CLOEXEC) != 0) return {false, errno};
    const pid_t child = ::fork();
    if (child < 0) {
        const int forkError = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return {false, forkError};
    }
    if (child == 0) {
        ::close(fds[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild < 0) reportAndExit(fds[1], errno, 1);
        if (grandchild == 0) runGrandchild(path.c_str(), args.data(), dir, fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    // waitpid is retried when a signal interrupts it.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int childError = 0;
    ssize_t got;
    // read returns only once every write end is closed or an errno arrives: 0 bytes after a
    // successful exec, a full int after a failure.
    while ((got = ::read(fds[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
    }
    ::close(fds[0]);
    if (got == ssize_t(sizeof childError)) return {false, childError};
    return {true, 0};
}

struct ScriptedProcessStarter::State : Script<Started, int> {};

// Construction installs this starter, so the most recently constructed one is used.
ScriptedProcessStarter::ScriptedProcessStarter() : state_(new State) {
    installProcessStarter(this);
}

ScriptedProcessStarter::~ScriptedProcessStarter() {
    // Uninstalls only if still current, so a starter installed later is left in place.
    if (&processStarter() == this) installProcessStarter(nullptr);
    delete state_;
}

void ScriptedProcessStarter::failNext(int error) {
    state_->push(error);
}

std::vector<ScriptedProcessStarter::Started> ScriptedProcessStarter::started() const {
    return state_->requests();
}

StartResult ScriptedProcessStarter::start(const std::vector<std::string> &argv,
                                          const std::string &workingDir) {
    // Every request is recorded; 0 (success) is the answer when no failure is queued.
    const int error = state_->take({argv, workingDir}, 0);
    return {error == 0, error};
}

}  // namespace qel::platform
