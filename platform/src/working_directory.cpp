/*
 * Routes the process's working directory through a replaceable WorkingDirectory.
 * workingDirectory() returns the installed object, or, when none is installed, one that calls
 * getcwd and chdir. ScriptedWorkingDirectory installs itself on construction and leaves the real
 * process directory untouched. It records every requested change and moves its own current folder
 * only to existing directories. Its state sits behind one mutex.
 */
#include "platform/working_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <mutex>

namespace qel::platform {

namespace {

SystemWorkingDirectory systemForm;
std::atomic<WorkingDirectory *> installed{nullptr};

bool isFolder(const std::string &path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

WorkingDirectory &workingDirectory() {
    WorkingDirectory *current = installed.load();
    return current ? *current : systemForm;
}

void installWorkingDirectory(WorkingDirectory *form) {
    installed.store(form);
}

std::string currentWorkingDirectory() {
    return workingDirectory().get();
}

bool changeWorkingDirectory(std::string_view folder) {
    return workingDirectory().set(folder);
}

std::string SystemWorkingDirectory::get() {
    char buffer[PATH_MAX];
    // A directory that getcwd cannot report, for example one longer than PATH_MAX, gives an empty
    // string.
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool SystemWorkingDirectory::set(std::string_view folder) {
    const std::string path(folder);
    // An empty name is refused before chdir is called.
    return !path.empty() && ::chdir(path.c_str()) == 0;
}

struct ScriptedWorkingDirectory::State {
    mutable std::mutex lock;
    std::string current;
    std::vector<std::string> changes;
};

ScriptedWorkingDirectory::ScriptedWorkingDirectory() : state_(new State) {
    // Starts from the real directory at construction time.
    state_->current = SystemWorkingDirectory().get();
    installWorkingDirectory(this);
}

ScriptedWorkingDirectory::~ScriptedWorkingDirectory() {
    // Uninstalls only if still current, so a form installed later stays in place.
    if (&workingDirectory() == this) installWorkingDirectory(nullptr);
    delete state_;
}

std::vector<std::string> ScriptedWorkingDirectory::changes() const {
    std::lock_guard guard(state_->lock);
    return state_->changes;
}

std::string ScriptedWorkingDirectory::get() {
    std::lock_guard guard(state_->lock);
    return state_->current;
}

bool ScriptedWorkingDirectory::set(std::string_view folder) {
    std::lock_guard guard(state_->lock);
    // Every request is recorded, including those then refused because the path is empty or not a
    // directory.
    state_->changes.emplace_back(folder);
    if (!isFolder(std::string(folder))) return false;
    state_->current = std::string(folder);
    return true;
}

}  // namespace qel::platform
