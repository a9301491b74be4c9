// The launcher with its platform scripted (../model/fixture.h), the real
// dialog host, and a runner that works each dialog by a script instead of
// showing it.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../model/fixture.h"
#include "model/dialogs/dialog_context.h"
#include "model/dialogs/dialog_model.h"
#include "model/dialogs/tool_dialog_host.h"

namespace qel::launcher::testing {

using dialogs::Close;
using dialogs::DialogModel;

class ScriptedRunner final : public dialogs::DialogRunner {
public:
    static constexpr platform::WindowHandle kFirstWindow = 7000;

    // What the next dialog shown does; true when it closes with OK. A dialog
    // without a step is closed with Cancel at once.
    using Step = std::function<bool(DialogModel &)>;
    void Next(Step step) { steps_.push_back(std::move(step)); }

    bool Run(DialogModel &dialog) override {
        dialog.SetWindow(kFirstWindow + shown.size());
        shown.push_back(dialog.Layout().templateName);
        titles.push_back(dialog.Title());
        if (steps_.empty()) return dialog.Press(dialogs::kCancel) == Close::Ok;
        const Step step = std::move(steps_.front());
        steps_.pop_front();
        return step(dialog);
    }
    int PopupMenu(DialogModel &, int anchor, const std::vector<std::string> &items,
                  int checked) override {
        menus.push_back({anchor, items.size(), checked});
        if (menuAnswers.empty()) return 0;
        const int answer = menuAnswers.front();
        menuAnswers.pop_front();
        return answer;
    }

    struct Menu {
        int anchor;
        size_t items;
        int checked;
    };
    std::vector<std::string> shown;  // templates, in order
    std::vector<std::string> titles;
    std::vector<Menu> menus;
    std::deque<int> menuAnswers;

private:
    std::deque<Step> steps_;
};

class DialogTest : public LauncherTest {
protected:
    DialogTest() { launcher_.SetDialogHost(&host_); }

    std::string &Stored(SwitchKey key) { return launcher_.Switches(key); }

    // The dialog's controls in short.
    static bool On(const DialogModel &d, int id) { return d.Controls().IsOn(id); }
    static const std::string &Text(const DialogModel &d, int id) { return d.Controls().Text(id); }
    static int Index(const DialogModel &d, int id) { return d.Controls().Index(id); }
    static bool Enabled(const DialogModel &d, int id) { return d.Controls().Enabled(id); }
    static bool PressOk(DialogModel &d) { return d.Press(dialogs::kOk) == Close::Ok; }

    ScriptedRunner runner_;
    dialogs::ToolDialogHost host_{runner_};
    dialogs::DialogContext context_{launcher_, runner_, host_.Memory()};
};

}  // namespace qel::launcher::testing
