/*
 * Opens files, folders and addresses with the desktop's default handler by running xdg-open
 * through startProgram, after checking that local targets exist. shell() returns the installed
 * Shell or SystemShell. ScriptedShell installs itself, records each request and answers from a
 * queue, returning Started when the queue is empty. fileUrl and localPathOfUrl convert between
 * absolute paths and file URLs using percent-encoding.
 */
#include "platform/shell.h"

#include <sys/stat.h>

#include <atomic>
#include <cctype>

#include "platform/process.h"
#include "script.h"

namespace qel::platform {

namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char &c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // Only text is lowered, so prefix must already be lowercase.
    return text.size() >= prefix.size() && lowerCase(text.substr(0, prefix.size())) == prefix;
}

// "scheme://..." or "mailto:...": an address that is not ours to check.
bool isAddress(std::string_view target) {
    if (startsWithNoCase(target, "mailto:")) return true;
    size_t i = 0;
    while (i < target.size() && (std::isalnum(static_cast<unsigned char>(target[i])) ||
                                 target[i] == '+' || target[i] == '.' || target[i] == '-'))
        ++i;
    return i >= 2 && std::isalpha(static_cast<unsigned char>(target[0])) &&
           target.substr(i, 3) == "://";
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class Kind { Missing, File, Folder };

Kind kindOf(const std::string &path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Kind::Missing;
    return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::File;
}

std::string folderOf(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

SystemShell systemShell;
std::atomic<Shell *> installed{nullptr};

}  // namespace

std::string_view describe(ShellResult result) {
    switch (result) {
        case ShellResult::Started:
            return "started";
        case ShellResult::NotFound:
            return "the file does not exist";
        case ShellResult::UnknownVerb:
            return "the action is not supported for this target";
        case ShellResult::StartFailed:
            return "no program to open it could be started";
    }
    return "unknown result";
}

Shell &shell() {
    Shell *current = installed.load();
    return current ? *current : systemShell;
}

void installShell(Shell *shell) {
    installed.store(shell);
}

ShellResult shellExecute(std::string_view verb, std::string_view target,
                         std::string_view directory) {
    return shell().execute(verb, target, directory);
}

std::string fileUrl(std::string_view absolutePath) {
    static const char digits[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : absolutePath) {
        const auto byte = static_cast<unsigned char>(c);
        // Unreserved characters and '/' are kept; every other byte becomes %XX in uppercase hex,
        // so a space becomes %20.
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            url += c;
        } else {
            url += '%';
            url += digits[byte >> 4];
            url += digits[byte & 15];
        }
    }
    return url;
}

std::string localPathOfUrl(std::string_view url) {
    if (!startsWithNoCase(url, "file:")) return {};
    std::string_view rest = url.substr(5);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        if (startsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    }
    if (rest.empty() || rest[0] != '/') return {};  // another host, or no path
    // Query and fragment are dropped before decoding.
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        // A '%' not followed by two hex digits is copied as is.
        if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 &&
            hexValue(rest[i + 2]) >= 0) {
            const char decoded = char(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
            // "%00" rejects the whole URL, so the path never contains a NUL.
            if (decoded == '\0') return {};
            path += decoded;
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}

ShellResult SystemShell::execute(std::string_view verb, std::string_view target,
                                 std::string_view directory) {
    const std::string action = lowerCase(verb);
    // An empty verb acts like "open"; "find" opens the folder holding the target.
    const bool find = action == "find";
    if (!find && !action.empty() && action != "open" && action != "play")
        return ShellResult::UnknownVerb;
    if (target.empty()) return ShellResult::NotFound;

    std::string handed(target);  // what xdg-open receives
    std::string local;
    if (startsWithNoCase(target, "file:")) {
        local = localPathOfUrl(target);
        // A file URL for another host can still be opened, but not found.
        if (local.empty() && find) return ShellResult::UnknownVerb;
    } else if (isAddress(target)) {
        if (find) return ShellResult::UnknownVerb;
    } else {
        local = std::string(target);
        // A relative path is resolved against directory when one is given; otherwise it stays
        // relative to the caller's current folder.
        if (local[0] != '/' && !directory.empty()) local = std::string(directory) + "/" + local;
        handed = local;
    }
    if (!local.empty()) {
        const Kind kind = kindOf(local);
        if (kind == Kind::Missing) return ShellResult::NotFound;
        // "find" on a file opens its folder; on a folder it opens the folder itself.
        if (find) handed = kind == Kind::Folder ? local : folderOf(local);
    }
    const StartResult started = startProgram({"xdg-open", handed}, directory);
    // This reports only whether xdg-open could be launched, not whether it then opened the target.
    return started ? ShellResult::Started : ShellResult::StartFailed;
}

struct ScriptedShell::State : Script<Request, ShellResult> {};

ScriptedShell::ScriptedShell() : state_(new State) {
    installShell(this);
}

ScriptedShell::~ScriptedShell() {
    if (&shell() == this) installShell(nullptr);
    delete state_;
}

void ScriptedShell::answerNext(ShellResult result) {
    state_->push(result);
}

std::vector<ScriptedShell::Request> ScriptedShell::requests() const {
    return state_->requests();
}

ShellResult ScriptedShell::execute(std::string_view verb, std::string_view target,
                                   std::string_view directory) {
    // Each request is recorded; Started is the answer when nothing is queued.
    return state_->take({std::string(verb), std::string(target), std::string(directory)},
                        ShellResult::Started);
}

}  // namespace qel::platform
