/*
 * Two option dialogs, one for the Tavi compressor and one for the Zarvel compressor, turn a stored
 * switch string into control states (Read) and turn control states back into switches (Write).
 * CompressorDialog holds what both share: the input name, the output name that WriteOutput fills
 * during Write, and a reference to the run's hint text in RunMemory, chosen by the Format's member
 * pointer. Make picks the subclass, and each subclass hands its own Format and layout to the base
 * constructor. Update greys the Format's audio controls while Compress audio is off. Write must
 * run before Output, NamesArgument, CommandLine or MissingNames give a current answer, because
 * only Write sets output_.
 */
#include "compressor_dialogs.h"

#include <cstdio>

#include "browse.h"
#include "dialog_layouts.h"
#include "model/command_lines.h"
#include "model/file_choosers.h"
#include "model/launcher.h"
#include "qelutil_switches.h"
#include "switch_controls.h"

namespace qel::launcher::dialogs {

namespace {

// These ids must match the output field, Browse button and overwrite check that TaviCompLayout and
// ZrvCompLayout build.
constexpr int kOutputField = 500, kBrowse = 501, kOverwrite = 502;
constexpr int kRateOption = 503, kPercentOption = 504, kLosslessOption = 505;
constexpr int kRateField = 506, kPercentField = 507;
constexpr int kMultipleOption = 523, kPeakRateOption = 524;
constexpr int kMultipleField = 525, kPeakRateField = 526;
constexpr int kLevelField = 511, kHintField = 521;
constexpr int kCompressAudio = 587, kTaviAudio = 576;
// The four audio format checks (8/16-bit, mono/stereo), made exclusive in the base constructor and
// cleared by ClearForDefaults.
constexpr FormatBoxes kFormatBoxes = {561, 562, 563, 564};
// Cropping and the frame range, read and written in this order.
const std::initializer_list<FieldSwitch> kInputFields = {{517, 'X'}, {518, 'Y'}, {519, 'W'},
                                                         {520, 'H'}, {515, 'S'}, {516, 'E'}};

// The audio controls here are the level and rate fields, their labels 590 and 591, and the four
// format checks.
const CompressorDialog::Format kTaviFormat{
    ToolDialog::TaviComp,  "Tavi Compressor - %s ...",
    OutputKind::Tavi,      "Choose the output Tavi filename...",
    &RunMemory::taviHints, {511, 559, 561, 562, 563, 564, 590, 591}};

// The same list as Tavi plus 592, the Zarvel layout's "Convert to:" label.
const CompressorDialog::Format kZarvelFormat{
    ToolDialog::ZrvComp,     "Zarvel Compressor - %s ...",
    OutputKind::Zarvel,      "Choose the output Zarvel filename...",
    &RunMemory::zarvelHints, {511, 559, 561, 562, 563, 564, 590, 591, 592}};

class TaviCompDialog final : public CompressorDialog {
public:
    TaviCompDialog(DialogContext &context, std::string input)
        : CompressorDialog(context, kTaviFormat, TaviCompLayout(), std::move(input)) {}

protected:
    // ReadNames comes first and fills the output field from the input, not from any switch.
    void Read(SwitchReader &s) override {
        DialogControls &c = Controls();
        ReadNames();
        c.SetOn(kOverwrite, s.Flag('O'));
        const int32_t rate = s.Number('D', 250000);
        // 'D' holds either bytes per second or a percentage, and 200 or less counts as a
        // percentage. D=75 puts 75 in the percent field, while the default 250000 goes to the rate
        // field.
        const bool percent = rate <= 200;
        c.SetText(percent ? kPercentField : kRateField, std::to_string(rate));
        c.SetOn(percent ? kPercentOption : kRateOption, true);
        ReadPeak(s);
        // A level of -1 stands for no audio. Any other level, 4 by default, turns Compress audio
        // on and is shown.
        const int32_t level = s.Number('L', 4);
        c.SetOn(kCompressAudio, level != -1);
        if (level != -1) c.SetText(kLevelField, std::to_string(level));
        ReadFields(c, s,
                   {{508, 'P', "8"},
                    {512, 'N', "8"},
                    {527, 'G', "3"},
                    {509, 'F'},
                    {522, 'A'},
                    {570, 'J'},
                    {510, 'K'}});
        // 'Z' packs three settings into decimal digits. The low two digits are the scaling combo
        // index (above 5 is read as 0), the hundreds digit is the grayscale check, and anything
        // from the thousands up is the alpha-plane check. Z=1103 turns both checks on and selects
        // index 3.
        const int32_t z = s.Number('Z', 0);
        c.SetOn(571, (z / 100) % 10 != 0);
        c.SetOn(572, z / 1000 != 0);
        c.SetIndex(513, z % 100 > 5 ? 0 : z % 100);
        ReadFields(c, s, kInputFields);
        ReadFields(c, s, {{559, 'R'}});
        ReadCompressorFormat(c, s, kFormatBoxes);
    }

    // WriteOutput and WriteHints update output_ and the run's hint text as side effects; neither
    // of them adds a switch.
    void Write(SwitchWriter &w) override {
        const DialogControls &c = Controls();
        WriteOutput();
        w.Always('D', c.Trimmed(c.IsOn(kRateOption) ? kRateField : kPercentField));
        WritePeak(w);
        w.Flag('O', c.IsOn(kOverwrite));
        // Audio off is written as L=-1 rather than left out, because a missing 'L' reads back as 4
        // and would turn audio on.
        if (c.IsOn(kCompressAudio))
            w.Text('L', c.Trimmed(kLevelField));
        else
            w.Always('L', "-1");
        WriteFields(
            c, w,
            {{508, 'P'}, {512, 'N'}, {527, 'G'}, {509, 'F'}, {522, 'A'}, {570, 'J'}, {510, 'K'}});
        // Rebuilds Z the way Read splits it: index 3 with both checks on gives 3 + 100 + 1000 =
        // 1103.
        w.Number('Z', c.Index(513) + (c.IsOn(571) ? 100 : 0) + (c.IsOn(572) ? 1000 : 0));
        WriteFields(c, w, kInputFields);
        WriteHints();
        WriteFields(c, w, {{559, 'R'}});
        WriteFormat(c, w, kFormatBoxes);
    }

    // Read only ever turns one rate option on, so the percent option is cleared here as well.
    void ClearForDefaults() override {
        CompressorDialog::ClearForDefaults();
        Controls().SetOn(kPercentOption, false);
    }
};

// The palette 'Input file' option, the 'File:' option and the palette name field, as in the Zarvel
// layout.
constexpr PaletteSource kPaletteSource = {583, 584, 585};
constexpr int kPaletteBrowse = 586, kRingFrame = 588;
// Windows system colors, halftoning, on an 8-bit input file.
constexpr OptionSwitch kSystemColors = {'D', {536, 537, 538}};
constexpr OptionSwitch kHalftoning = {'T', {540, 541, 542}};
constexpr OptionSwitch kEightBitInput = {'P', {544, 545, 546}};

class ZrvCompDialog final : public CompressorDialog {
public:
    ZrvCompDialog(DialogContext &context, std::string input)
        : CompressorDialog(context, kZarvelFormat, ZrvCompLayout(), std::move(input)) {
        // Interlaced and Doubled are exclusive because Read and Write map them to a single value,
        // Z=1 or Z=2.
        AddExclusiveChecks({513, 514});
        // "Ring frame?" is part of the template but stands for no switch: it
        // is shown disabled rather than offered without effect.
        Controls().Enable(kRingFrame, false);
    }

    Close Press(int id) override {
        // The palette "..." button fills field 585 from an input chooser. Every other id, the
        // output Browse included, goes to the base.
        if (id != kPaletteBrowse) return CompressorDialog::Press(id);
        BrowseInput(Controls(), kPaletteSource.field, kGraphicsFiles, false,
                    "Choose the input palette filename...", TheLauncher().CurrentFolder());
        return Close::No;
    }

protected:
    void Read(SwitchReader &s) override {
        DialogControls &c = Controls();
        ReadNames();
        c.SetOn(kOverwrite, s.Flag('O'));
        const int32_t rate = s.Number('N', 250000);
        // 'N' is three-way: 0 means lossless, above 200 means bytes per second, and anything else
        // (negatives included) is a percentage. N=50 goes to the percent field and N=300 to the
        // rate field.
        if (rate == 0) {
            c.SetOn(kLosslessOption, true);
        } else {
            c.SetText(rate > 200 ? kRateField : kPercentField, std::to_string(rate));
            c.SetOn(rate > 200 ? kRateOption : kPercentOption, true);
        }
        ReadPeak(s);
        // The default is 0 here, unlike Tavi's 4, and -1 again means audio off.
        const int32_t level = s.Number('L', 0);
        c.SetOn(kCompressAudio, level != -1);
        if (level != -1) ShowZarvelLevel(c, kLevelField, kTaviAudio, level);
        ReadFields(c, s, {{508, 'V', "8"}, {509, 'F'}, {522, 'A'}, {570, 'J'}, {510, 'K'}});
        int32_t z = s.Number('Z', 0);
        // Only 0, 1 and 2 have a meaning. Values above 2 fall back to 0, which leaves both height
        // checks off.
        if (z > 2) z = 0;
        c.SetOn(513, z == 1);
        c.SetOn(514, z == 2);
        ReadFields(c, s, kInputFields);
        ReadFields(c, s, {{559, 'R'}});
        ReadCompressorFormat(c, s, kFormatBoxes);
        ReadFields(c, s, {{528, 'Q'}, {530, 'I'}, {532, '$'}, {534, 'U'}});
        ReadPaletteSource(c, s, kPaletteSource);
        ReadOptionIndexes(c, s, {kSystemColors, kHalftoning, kEightBitInput});
    }

    void Write(SwitchWriter &w) override {
        const DialogControls &c = Controls();
        WriteOutput();
        // The checks run in this order, so the rate option wins, then lossless, and with neither
        // on the percent field is written.
        if (c.IsOn(kRateOption))
            w.Always('N', c.Trimmed(kRateField));
        else if (c.IsOn(kLosslessOption))
            w.Always('N', "0");
        else
            w.Always('N', c.Trimmed(kPercentField));
        WritePeak(w);
        w.Flag('O', c.IsOn(kOverwrite));
        if (c.IsOn(kCompressAudio))
            WriteZarvelLevel(c, w, kLevelField, kTaviAudio);
        else
            w.Always('L', "-1");
        WriteFields(c, w, {{508, 'V'}, {509, 'F'}, {522, 'A'}, {570, 'J'}, {510, 'K'}});
        // With neither height check on, no 'Z' switch is written.
        if (c.IsOn(513))
            w.Always('Z', "1");
        else if (c.IsOn(514))
            w.Always('Z', "2");
        WriteFields(c, w, kInputFields);
        WriteHints();
        WriteFields(c, w, {{559, 'R'}});
        WriteFormat(c, w, kFormatBoxes);
        WriteFields(c, w, {{528, 'Q'}, {530, 'I'}, {532, '$'}, {534, 'U'}});
        WritePaletteSource(c, w, kPaletteSource);
        WriteOptionIndexes(c, w, {kSystemColors, kHalftoning, kEightBitInput});
    }

    void ClearForDefaults() override {
        CompressorDialog::ClearForDefaults();
        // Clears the percent option and both height checks, since Read can only turn them on.
        for (int id : {kPercentOption, 514, 513}) Controls().SetOn(id, false);
    }
};

}  // namespace

std::unique_ptr<CompressorDialog> CompressorDialog::Make(DialogContext &context, ToolDialog dialog,
                                                         std::string input) {
    // Any dialog other than ZrvComp gets the Tavi compressor.
    if (dialog == ToolDialog::ZrvComp)
        return std::make_unique<ZrvCompDialog>(context, std::move(input));
    return std::make_unique<TaviCompDialog>(context, std::move(input));
}

// format_ refers to one of the file-level Format objects, which outlive every dialog. hints_ binds
// to the RunMemory string named by format.hints, so edits to it last for the rest of the run.
CompressorDialog::CompressorDialog(DialogContext &context, const Format &format,
                                   DialogLayout layout, std::string input)
    : ToolDialogModel(context, format.dialog, std::move(layout)),
      format_(format),
      input_(std::move(input)),
      hints_(context.memory.*format.hints) {
    // Each option enables its own field: rate 503/506, percent 504/507, multiple 523/525 and peak
    // rate 524/526.
    AddEnabler(kRateOption, kRateField);
    AddEnabler(kPercentOption, kPercentField);
    AddEnabler(kMultipleOption, kMultipleField);
    AddEnabler(kPeakRateOption, kPeakRateField);
    AddExclusiveChecks({kFormatBoxes.begin(), kFormatBoxes.end()});
}

std::string CompressorDialog::NamesArgument() const {
    // With input a.avi and output b.x the result is "a.avi" "b.x", quotes included.
    return "\"" + input_ + "\" \"" + output_ + "\"";
}

std::string CompressorDialog::CommandLine(std::string_view hintsArgument) {
    // The arguments fill the tool's command format in this order: launcher folder, quoted names,
    // stored switches, the given hints argument, main window.
    return FormatCommand(Info().commandFormat,
                         {TheLauncher().LauncherDir(), NamesArgument(), *Stored(), hintsArgument,
                          TheLauncher().MainWindow()});
}

Close CompressorDialog::Press(int id) {
    if (id != kBrowse) return ToolDialogModel::Press(id);
    BrowseOutput(Controls(), kOutputField, format_.kind, format_.browseTitle,
                 TheLauncher().CurrentFolder());
    return Close::No;
}

std::string CompressorDialog::TitleText() const {
    return FormatCommand(format_.titleFormat, {input_});
}

std::string_view CompressorDialog::MissingNames() const {
    return output_.empty() ? "No output filename chosen." : std::string_view();
}

void CompressorDialog::ClearForDefaults() {
    // Clears the run's shared hint text, not only the field.
    hints_.clear();
    for (int box : kFormatBoxes) Controls().SetOn(box, false);
}

void CompressorDialog::Update() {
    for (int id : format_.audioControls) Controls().Enable(id, Controls().IsOn(kCompressAudio));
}

void CompressorDialog::ReadNames() {
    Controls().SetText(kHintField, hints_);
    // The output field is always reset to the input's default output name for the format's kind,
    // because no switch stores the output.
    std::string output = input_;
    DefaultOutputName(output, format_.kind);
    Controls().SetText(kOutputField, output);
}

void CompressorDialog::WriteOutput() {
    output_ = Controls().Trimmed(kOutputField);
    // A name without an extension gets the extension of the format's kind. An empty name stays
    // empty so that MissingNames reports it.
    if (!output_.empty() && !HasExtension(output_.c_str()))
        output_ += "." + std::string(InfoOf(format_.kind).extension);
}

void CompressorDialog::WriteHints() {
    hints_ = Controls().Trimmed(kHintField);
}

void CompressorDialog::ReadPeak(SwitchReader &s) {
    // 'M' defaults to 3/1. With a zero denominator the numerator alone is the value.
    const Fraction peak = s.Fractional('M', {3, 1});
    const double value =
        peak.denominator != 0 ? double(peak.numerator) / peak.denominator : peak.numerator;
    DialogControls &c = Controls();
    // Above 10 the value is a byte rate, shown as a whole number by integer division, so M=64000
    // shows 64000 in the peak-rate field. Otherwise it is a multiple with one decimal: M=5/2 shows
    // 2.5 and the default shows 3.0.
    if (value > 10) {
        const int64_t whole =
            peak.denominator != 0 ? int64_t(peak.numerator) / peak.denominator : peak.numerator;
        c.SetText(kPeakRateField, std::to_string(whole));
        c.SetOn(kPeakRateOption, true);
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f", value);
        c.SetText(kMultipleField, text);
        c.SetOn(kMultipleOption, true);
    }
}

void CompressorDialog::WritePeak(SwitchWriter &w) {
    const DialogControls &c = Controls();
    // The peak-rate field is written whenever the multiple option is off.
    w.Always('M', c.Trimmed(c.IsOn(kMultipleOption) ? kMultipleField : kPeakRateField));
}

}  // namespace qel::launcher::dialogs
