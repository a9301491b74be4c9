// "TAVIMIX" and "ZARVMIX": the audio mixers' option dialogs, which put a
// sound file into a video file of their format and write a new video file.
#pragma once

#include <string>

#include "model/names.h"
#include "tool_dialog_model.h"

namespace qel::launcher::dialogs {

class MixerDialog final : public ToolDialogModel {
public:
    MixerDialog(DialogContext &context, ToolDialog dialog, std::string video, std::string sound);

    const std::string &Video() const { return video_; }
    // Written on OK and Cancel.
    const std::string &Sound() const { return sound_; }
    const std::string &Output() const { return output_; }
    std::string CommandLine();

    Close Press(int id) override;

    struct Format {
        ToolDialog dialog;
        const char *titleFormat;
        OutputKind kind;
        const char *outputBrowseTitle;
        const char *missingNames;
        bool zarvelLevel;  // the level as a number with "Use Tavi Audio compression"
    };

protected:
    std::string TitleText() const override;
    void Read(SwitchReader &switches) override;
    void Write(SwitchWriter &switches) override;
    std::string_view MissingNames() const override;

private:
    const Format &format_;
    std::string video_, sound_, output_;
};

}  // namespace qel::launcher::dialogs
