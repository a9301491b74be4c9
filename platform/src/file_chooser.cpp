/*
 * Holds the process's current file chooser in an atomic pointer, falling back to one that always
 * cancels; chooseFiles goes through that pointer. It also splits pattern lists.
 * ScriptedFileChooser installs itself on construction, records requests and replies with queued
 * answers, and on destruction uninstalls itself only if it is still the current chooser.
 */
#include "platform/file_chooser.h"

#include <atomic>

#include "script.h"

namespace qel::platform {

namespace {

class CancellingChooser final : public FileChooser {
public:
    // An empty result is how a cancelled choice is reported.
    std::vector<std::string> choose(const FileChooserRequest &) override { return {}; }
};

CancellingChooser cancelling;
std::atomic<FileChooser *> installed{nullptr};

}  // namespace

FileChooser &fileChooser() {
    FileChooser *current = installed.load();
    return current ? *current : cancelling;
}

void installFileChooser(FileChooser *chooser) {
    // The pointer is not owned, and null brings back the cancelling fallback.
    installed.store(chooser);
}

std::vector<std::string> chooseFiles(const FileChooserRequest &request) {
    return fileChooser().choose(request);
}

std::vector<std::string> splitPatterns(const std::string &patterns) {
    std::vector<std::string> result;
    std::string current;
    // The added ";" flushes the last pattern. Blanks are dropped anywhere, so " *.txt ; *.m d;;"
    // gives "*.txt" and "*.md", and empty entries are skipped.
    for (const char c : patterns + ";") {
        if (c == ';') {
            if (!current.empty()) result.push_back(current);
            current.clear();
        } else if (c != ' ' && c != '\t') {
            current += c;
        }
    }
    return result;
}

struct ScriptedFileChooser::State : Script<FileChooserRequest, std::vector<std::string>> {};

ScriptedFileChooser::ScriptedFileChooser() : state_(new State) {
    installFileChooser(this);
}

ScriptedFileChooser::~ScriptedFileChooser() {
    // Uninstalls only itself, so a chooser installed later is not displaced.
    if (&fileChooser() == this) installFileChooser(nullptr);
    delete state_;
}

void ScriptedFileChooser::answerNext(std::vector<std::string> paths) {
    state_->push(std::move(paths));
}

std::vector<FileChooserRequest> ScriptedFileChooser::requests() const {
    return state_->requests();
}

std::vector<std::string> ScriptedFileChooser::choose(const FileChooserRequest &request) {
    return state_->take(request, {});
}

}  // namespace qel::platform
