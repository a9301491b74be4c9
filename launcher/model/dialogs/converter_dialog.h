// "TAVICONV": the converter's option dialog. Besides the switches it keeps
// the output type for the run (0 "Default" to 10 "PNG files"): the
// "Output type..." menu sets it, turns video, audio and 256 colours on or
// off to suit, and the output name follows the type and those checks.
#pragma once

#include <string>
#include <vector>

#include "model/names.h"
#include "tool_dialog_model.h"

namespace qel::launcher::dialogs {

class ConverterDialog final : public ToolDialogModel {
public:
    // output: the default output name of the input.
    ConverterDialog(DialogContext &context, std::string input, std::string output);

    const std::string &Input() const { return input_; }
    // Written on OK and Cancel.
    const std::string &Output() const { return output_; }
    std::string CommandLine();
    int OutputType() const { return type_; }

    Close Press(int id) override;

    // The output-type menu's entries, by type.
    static const std::vector<std::string> &OutputTypeNames();

protected:
    std::string TitleText() const override;
    void Read(SwitchReader &switches) override;
    void Write(SwitchWriter &switches) override;
    std::string_view MissingNames() const override;
    void Update() override;
    void OnClick(int id) override;

private:
    OutputKind KindOfType() const;
    // The output name for the current type: the field's name without a
    // leading "New_", with the input's extension, then its default output
    // name of the type's kind.
    void UpdateOutputName();
    void ChooseOutputType();

    std::string input_, output_;
    int &type_;
};

}  // namespace qel::launcher::dialogs
