// The process's working directory: the folder relative names are taken
// from. Programs change it through the installed WorkingDirectory: the system
// form changes the process's own, tests install a ScriptedWorkingDirectory
// that only remembers the folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qel::platform {

class WorkingDirectory {
public:
    virtual ~WorkingDirectory() = default;
    // The full path of the working directory ("" when it can't be told).
    virtual std::string get() = 0;
    // Makes folder the working directory; false (nothing changed) when it is
    // not a folder that can be entered.
    virtual bool set(std::string_view folder) = 0;
};

// The process-wide form (the system form until one is installed).
WorkingDirectory &workingDirectory();
// Installs a form for the whole process; nullptr restores the system form.
// The caller keeps ownership and uninstalls before destroying it.
void installWorkingDirectory(WorkingDirectory *form);

// Shorthands for workingDirectory().get() and .set(folder).
std::string currentWorkingDirectory();
bool changeWorkingDirectory(std::string_view folder);

class SystemWorkingDirectory final : public WorkingDirectory {
public:
    std::string get() override;
    bool set(std::string_view folder) override;
};

// Test form: starts in the process's working directory; set records the
// folder and accepts it when it is an existing folder. Thread-safe.
class ScriptedWorkingDirectory final : public WorkingDirectory {
public:
    ScriptedWorkingDirectory();                // installs itself
    ~ScriptedWorkingDirectory() override;      // restores the system form
    std::vector<std::string> changes() const;  // every folder set was asked for
    std::string get() override;
    bool set(std::string_view folder) override;

private:
    struct State;
    State *state_;
};

}  // namespace qel::platform
