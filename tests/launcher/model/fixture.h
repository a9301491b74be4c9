// A launcher with every platform service scripted, working on a folder of
// test files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/scratch_dir.h"
#include "model/launcher.h"
#include "platform/file_chooser.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/shell.h"
#include "platform/working_directory.h"

namespace qel::launcher::testing {

// Eight-byte headers written at the start of test files. They contain zero bytes, so they are
// copied with an explicit length below.
inline constexpr char kTaviHeader[] = "TAVi\x10\x00\x00\x00";
inline constexpr char kZarvelHeader[] = "ZRV2\x20\x00\x00\x00";

// Records the dialogs the launcher opens.
class RecordingDialogs final : public DialogHost {
public:
    // Keeps every request in order. Table-driven tests clear the vector between cases.
    void Open(Launcher &, const DialogRequest &request) override { opened.push_back(request); }
    std::vector<DialogRequest> opened;
};

class LauncherTest : public ::testing::Test {
protected:
    // Appears in expected command lines as the "/#4242" switch.
    static constexpr platform::WindowHandle kWindow = 4242;

    // The settings path is set to the scratch folder, so bare names in selections resolve against
    // the test files. A dialog host is set so dialog actions are recorded instead of lost.
    LauncherTest() : launcher_("/opt/qel/bin/", "", LauncherSettings{}) {
        launcher_.Settings().path = dir_.dir().string();
        launcher_.SetMainWindow(kWindow);
        launcher_.SetDialogHost(&dialogs_);
    }

    // A file in the test folder; a Tavi or Zarvel file when given its header.
    std::string File(const std::string &name, const std::string &bytes = "picture") {
        // Creates parent folders so that names such as "sub/old.zrv" can be written.
        std::filesystem::create_directories(std::filesystem::path(dir_.path(name)).parent_path());
        qel::test::writeBytes(dir_.path(name), bytes);
        return name;
    }
    // The length 8 keeps the header's zero bytes; building the string from the pointer alone would
    // stop at the first zero.
    std::string Tavi(const std::string &name) { return File(name, std::string(kTaviHeader, 8)); }
    std::string Zarvel(const std::string &name) {
        return File(name, std::string(kZarvelHeader, 8));
    }

    // The texts of the boxes shown so far.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto &box : boxes_.shown()) texts.push_back(box.text);
        return texts;
    }
    // The argument vector of each started process, program path first.
    std::vector<std::vector<std::string>> Started() const {
        std::vector<std::vector<std::string>> lines;
        for (const auto &s : starter_.started()) lines.push_back(s.argv);
        return lines;
    }

    qel::test::ScratchDir dir_;
    platform::ScriptedMessageBoxes boxes_;
    platform::ScriptedProcessStarter starter_;
    platform::ScriptedShell shell_;
    platform::ScriptedProfile profile_;
    platform::ScriptedFileChooser chooser_;
    platform::ScriptedWorkingDirectory workingDirectory_;
    RecordingDialogs dialogs_;
    // Declared last, so it is destroyed before the dialog recorder and the scripted services it
    // was given.
    Launcher launcher_;
};

}  // namespace qel::launcher::testing
