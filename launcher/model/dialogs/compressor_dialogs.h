// "TAVICOMP" and "ZRVCOMP": the compressors' option dialogs. Both show the
// output name, the data rate and peak, the audio settings and the hint
// field, which the launcher keeps for the run and hands to the compressor in
// a temporary file.
#pragma once

#include <memory>
#include <string>

#include "model/names.h"
#include "tool_dialog_model.h"

namespace qel::launcher::dialogs {

class CompressorDialog : public ToolDialogModel {
public:
    // input: the selected name (maybe a sequence pattern).
    static std::unique_ptr<CompressorDialog> Make(DialogContext &context, ToolDialog dialog,
                                                  std::string input);

    const std::string &Input() const { return input_; }
    // Written on OK and Cancel: the output name with its extension.
    const std::string &Output() const { return output_; }
    // The input and the output, each in double quotes, one blank between.
    std::string NamesArgument() const;
    // The hint text kept for the run.
    const std::string &Hints() const { return hints_; }
    // The tool's command line with this hints argument.
    std::string CommandLine(std::string_view hintsArgument);

    Close Press(int id) override;

    struct Format {
        ToolDialog dialog;
        const char *titleFormat;
        OutputKind kind;
        const char *browseTitle;
        std::string RunMemory::*hints;
        std::vector<int> audioControls;  // enabled while "Compress audio:" is on
    };

protected:
    CompressorDialog(DialogContext &context, const Format &format, DialogLayout layout,
                     std::string input);

    std::string TitleText() const override;
    std::string_view MissingNames() const override;
    void ClearForDefaults() override;
    void Update() override;

    // Field 521 from the hint text, field 500 the default output name.
    void ReadNames();
    // The output from field 500 (with the format's extension when it has
    // none), the hint text from field 521.
    void WriteOutput();
    void WriteHints();
    // "M": a multiple of the data rate (10 or less) or bytes per second.
    void ReadPeak(SwitchReader &switches);
    void WritePeak(SwitchWriter &switches);

private:
    const Format &format_;
    std::string input_;
    std::string output_;
    std::string &hints_;
};

}  // namespace qel::launcher::dialogs
