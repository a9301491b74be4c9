// The desktop's verbs on files and web pages ("open this page", "play this
// file", "show this folder"). Programs go through the installed Shell: the
// system form hands the target to xdg-open without waiting for it, tests
// install a ScriptedShell that records the requests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qel::platform {

enum class ShellResult {
    Started,      // the handler was started
    NotFound,     // a local target (path or file:// address) does not exist
    UnknownVerb,  // the verb is none of those below
    StartFailed,  // the handler could not be started
};

// Text for a result, e.g. "the file does not exist".
std::string_view describe(ShellResult result);

class Shell {
public:
    virtual ~Shell() = default;
    // Applies verb to target. Verbs: "" and "open" (the default verb),
    // "play" (there is no separate player verb here, so it falls back to the
    // default verb), "find" (shows the folder: for a file the folder that
    // holds it, for a folder the folder itself). Case does not matter.
    // target is a local path (relative ones are taken from directory), a
    // file:// address, or any other address (http:, mailto:, ...), which is
    // passed on unchecked. directory is the handler's working folder (empty:
    // the caller's).
    virtual ShellResult execute(std::string_view verb, std::string_view target,
                                std::string_view directory) = 0;
};

// The process-wide shell (the system form until one is installed).
Shell &shell();
// Installs a shell for the whole process; nullptr restores the system form.
// The caller keeps ownership and uninstalls before destroying it.
void installShell(Shell *shell);

// Shorthand for shell().execute(...).
ShellResult shellExecute(std::string_view verb, std::string_view target,
                         std::string_view directory = {});

// "file://" address of an absolute local path, with every byte outside the
// unreserved set and '/' percent-encoded ("/a b#1" -> "file:///a%20b%231").
std::string fileUrl(std::string_view absolutePath);
// The local path of a file:// address (fragment and query dropped, percent
// escapes decoded), or "" when url is not a local file:// address.
std::string localPathOfUrl(std::string_view url);

// System form: starts "xdg-open target" through processStarter().
class SystemShell final : public Shell {
public:
    ShellResult execute(std::string_view verb, std::string_view target,
                        std::string_view directory) override;
};

// Test form: records every request and answers from a script (Started once
// the script is used up). Thread-safe.
class ScriptedShell final : public Shell {
public:
    struct Request {
        std::string verb;
        std::string target;
        std::string directory;
    };
    ScriptedShell();            // installs itself
    ~ScriptedShell() override;  // restores the system form
    void answerNext(ShellResult result);
    std::vector<Request> requests() const;
    ShellResult execute(std::string_view verb, std::string_view target,
                        std::string_view directory) override;

private:
    struct State;
    State *state_;
};

}  // namespace qel::platform
