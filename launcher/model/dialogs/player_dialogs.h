// "TAVIPLAY" and "ZRVPLAY": the advanced players' option dialogs. They stay
// open across any number of plays; "Set as Quick" stores the settings as
// the quick-play switches at once, and "Make EXE" hands the videos and the
// settings to the EXE builder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tool_dialog_model.h"

namespace qel::launcher::dialogs {

class PlayerDialog final : public ToolDialogModel {
public:
    // playList: the selected videos, each in double quotes.
    PlayerDialog(DialogContext &context, ToolDialog dialog, std::string playList);

    const std::string &PlayList() const { return playList_; }
    std::string CommandLine();

    Close Press(int id) override;
    void Choose(int id, int index) override;

    struct Format;

protected:
    std::string TitleText() const override;
    void Read(SwitchReader &switches) override;
    void Write(SwitchWriter &switches) override;
    void ClearForDefaults() override;

private:
    void ReadTavi(SwitchReader &switches);
    void WriteTavi(SwitchWriter &switches);
    void ReadZarvel(SwitchReader &switches);
    void WriteZarvel(SwitchWriter &switches);
    // "/i": the window style and "Always on top?".
    void ReadWindowStyle(int32_t value);
    int32_t WindowStyle() const;
    void SetAsQuick();

    const Format &format_;
    std::string playList_;
};

inline constexpr std::string_view kQuickPlayQuestion =
    "Do you want to use the current settings as the quick play (Explorer double-click) "
    "settings?";
inline constexpr std::string_view kQuickPlayTitle = "Set the quick options...";

}  // namespace qel::launcher::dialogs
