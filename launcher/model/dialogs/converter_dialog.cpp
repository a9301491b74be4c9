/*
 * Maps the converter's switches to the TAVICONV controls and back, and keeps the output type the
 * user picks from a menu. type_ refers to RunMemory's converter output type, so the choice lasts
 * for the run. ChooseOutputType sets it and adjusts the video, colour and audio checks; OnClick
 * resets it to Default when a click on one of those checks no longer suits it; KindOfType turns it
 * into an output kind. UpdateOutputName rebuilds the output field after Read, after the relevant
 * clicks and after a type change. Write sets output_, which Output, CommandLine and MissingNames
 * then use.
 */
#include "converter_dialog.h"

#include "browse.h"
#include "dialog_layouts.h"
#include "model/command_lines.h"
#include "model/file_choosers.h"
#include "model/launcher.h"
#include "qelutil_switches.h"
#include "switch_controls.h"

namespace qel::launcher::dialogs {

namespace {

constexpr int kOutputField = 500, kBrowse = 501, kOutputTypeButton = 502, kOverwrite = 503;
constexpr int kVideo = 504, kColours = 524, kPaletteFile = 527, kAudio = 551;
constexpr int kTrackField = 554, kPaletteBrowse = 529;
// The palette 'Input file' option, the 'File:' option and the palette name field.
constexpr PaletteSource kPaletteSource = {526, 527, 528};
constexpr FormatBoxes kConvertBoxes = {564, 565, 566, 567};
constexpr OptionSwitch kSystemColors = {'D', {540, 541, 542}};
constexpr OptionSwitch kHalftoning = {'T', {544, 545, 546}};
// The same switch letters as in the Zarvel dialog, placed on this template's ids.
constexpr OptionSwitch kEightBitInput = {'P', {548, 549, 550}};
// Frame rates, the frame range and cropping, read and written in this order.
const std::initializer_list<FieldSwitch> kVideoFields = {
    {507, 'F'}, {509, 'A'}, {512, 'S'}, {514, 'E'}, {517, 'X'}, {519, 'Y'}, {521, 'W'}, {523, 'H'}};

// Output types: 0 "Default", 1 AVI, 2 WAV, 3 FLC, 4 BMP, 5 GIF, then JPEG,
// TGA, TIFF, PCX and PNG pictures.
constexpr int kAviType = 1, kWavType = 2, kFlcType = 3, kGifType = 5;

}  // namespace

const std::vector<std::string> &ConverterDialog::OutputTypeNames() {
    static const std::vector<std::string> names = {
        "Default",    "AVI file",  "WAV file",   "FLC file",  "BMP files", "GIF files",
        "JPEG files", "TGA files", "TIFF files", "PCX files", "PNG files"};
    return names;
}

// type_ binds to the run's stored type. The output field is preset here, and Read later rebuilds
// it through UpdateOutputName.
ConverterDialog::ConverterDialog(DialogContext &context, std::string input, std::string output)
    : ToolDialogModel(context, ToolDialog::TaviConv, TaviConvLayout()),
      input_(std::move(input)),
      type_(context.memory.converterOutputType) {
    AddExclusiveChecks({kConvertBoxes.begin(), kConvertBoxes.end()});
    // The Override input format checks, among which a single 'L' number chooses.
    AddExclusiveChecks({571, 572, 573, 574});
    Controls().SetText(kOutputField, std::move(output));
}

std::string ConverterDialog::CommandLine() {
    return FormatCommand(Info().commandFormat, {TheLauncher().LauncherDir(), input_, output_,
                                                *Stored(), TheLauncher().MainWindow()});
}

Close ConverterDialog::Press(int id) {
    const std::string &folder = TheLauncher().CurrentFolder();
    // All three buttons keep the dialog open; the output chooser uses the kind of the current
    // type.
    if (id == kBrowse)
        BrowseOutput(Controls(), kOutputField, KindOfType(), "Choose the output filename...",
                     folder);
    else if (id == kPaletteBrowse)
        BrowseInput(Controls(), kPaletteSource.field, kGraphicsFiles, false,
                    "Choose the input palette filename...", folder);
    else if (id == kOutputTypeButton)
        ChooseOutputType();
    else
        return ToolDialogModel::Press(id);
    return Close::No;
}

std::string ConverterDialog::TitleText() const {
    return FormatCommand("Tavi Converter - %s ...", {input_});
}

void ConverterDialog::Read(SwitchReader &s) {
    DialogControls &c = Controls();
    c.SetOn(kOverwrite, s.Flag('O'));
    ReadFields(c, s, kVideoFields);
    // 'Z' and 'V' are negative flags: when present, 256 colours or video are off.
    c.SetOn(kColours, !s.Flag('Z'));
    c.SetOn(kVideo, !s.Flag('V'));
    ReadFields(c, s, {{556, 'J'}, {558, 'K'}, {560, 'M'}, {563, 'R'}});
    ReadConvertFormat(c, s, kConvertBoxes);
    ReadFields(c, s, {{570, 'G'}});
    // 'L' numbers the override checks 571-574, and Write reads it back with FirstOnNumber.
    TurnOnNumbered(c, {571, 572, 573, 574}, s.Number('L', 0));
    // 'N' is the track number. -1 turns audio off, 0 keeps audio on with an empty field, and a
    // value above 0 is shown.
    const int32_t track = s.Number('N', 0);
    c.SetOn(kAudio, track != -1);
    c.SetText(kTrackField, track > 0 ? std::to_string(track) : std::string());
    ReadFields(c, s, {{534, 'Q'}, {536, 'I'}, {538, '$'}, {531, 'U'}});
    ReadPaletteSource(c, s, kPaletteSource);
    ReadOptionIndexes(c, s, {kSystemColors, kHalftoning, kEightBitInput});
    // Runs last so the name suits the checks just read.
    UpdateOutputName();
}

void ConverterDialog::Write(SwitchWriter &w) {
    const DialogControls &c = Controls();
    output_ = c.Trimmed(kOutputField);
    // A name without an extension gets .avi; an empty one stays empty for MissingNames.
    if (!output_.empty() && !HasExtension(output_.c_str())) output_ += ".avi";
    w.Flag('O', c.IsOn(kOverwrite));
    WriteFields(c, w, kVideoFields);
    w.Flag('Z', !c.IsOn(kColours));
    w.Flag('V', !c.IsOn(kVideo));
    WriteFields(c, w, {{556, 'J'}, {558, 'K'}, {560, 'M'}, {563, 'R'}});
    WriteFormat(c, w, kConvertBoxes);
    WriteFields(c, w, {{570, 'G'}});
    w.Number('L', FirstOnNumber(c, {571, 572, 573, 574}));
    // Audio off is written as N=-1, because a missing 'N' reads back as 0 and would turn audio on.
    if (c.IsOn(kAudio))
        w.Text('N', c.Trimmed(kTrackField));
    else
        w.Always('N', "-1");
    WriteFields(c, w, {{534, 'Q'}, {536, 'I'}, {538, '$'}, {531, 'U'}});
    WritePaletteSource(c, w, kPaletteSource);
    WriteOptionIndexes(c, w, {kSystemColors, kHalftoning, kEightBitInput});
}

std::string_view ConverterDialog::MissingNames() const {
    return output_.empty() ? "No output filename chosen." : std::string_view();
}

void ConverterDialog::Update() {
    DialogControls &c = Controls();
    // The 256-colour controls only count while video is on.
    const bool video = c.IsOn(kVideo), colours = video && c.IsOn(kColours);
    // The range 505-524 ends with the colour check 524 itself, and 525-550 are the colour
    // controls.
    c.EnableRange(505, 524, video);
    c.EnableRange(525, 550, colours);
    // This runs after the 525-550 call, so the palette name field and its button go grey again
    // unless the 'File:' option is on.
    c.EnableRange(528, 529, colours && c.IsOn(kPaletteFile));
    c.EnableRange(552, 574, c.IsOn(kAudio));
}

void ConverterDialog::OnClick(int id) {
    // Any click on these checks resets a type it conflicts with to Default: video with AVI, 256
    // colours with FLC or GIF, and audio with any type after WAV. The reset happens before the
    // base handles the click, so the rename below already uses the new kind.
    if ((id == kVideo && type_ == kAviType) ||
        (id == kColours && (type_ == kFlcType || type_ == kGifType)) ||
        (id == kAudio && type_ > kWavType))
        type_ = 0;
    ToolDialogModel::OnClick(id);
    if (id == kVideo || id == kColours || id == kPaletteSource.inputOption ||
        id == kPaletteSource.fileOption || id == kAudio)
        UpdateOutputName();
}

OutputKind ConverterDialog::KindOfType() const {
    // Default means WAV when audio is on and video off, and AVI otherwise.
    if (type_ == 0)
        return Controls().IsOn(kAudio) && !Controls().IsOn(kVideo) ? OutputKind::Wav
                                                                   : OutputKind::Avi;
    return OutputKind(int(OutputKind::Avi) + type_ - kAviType);
}

void ConverterDialog::UpdateOutputName() {
    std::string name = Controls().Text(kOutputField);
    // The file part begins after the last '/', '\' or ':', and a New_ prefix there is dropped
    // whatever its case.
    const size_t part = name.find_last_of("/\\:");
    const size_t start = part == std::string::npos ? 0 : part + 1;
    if (EqualNoCase(name.substr(start, 4), "New_")) name.erase(start, 4);
    // The extension is cut and replaced by the input's, so C:\clips\New_a.flc with input b.avi
    // becomes C:\clips\a.avi before DefaultOutputName applies the type's kind.
    name.resize(ExtensionOf(name));
    name += input_.substr(ExtensionOf(input_));
    DefaultOutputName(name, KindOfType());
    Controls().SetText(kOutputField, name);
}

void ConverterDialog::ChooseOutputType() {
    const int chosen =
        Context().runner.PopupMenu(*this, kOutputTypeButton, OutputTypeNames(), type_);
    // A result outside the menu's 0-10 falls back to Default.
    type_ = chosen >= 0 && size_t(chosen) < OutputTypeNames().size() ? chosen : 0;
    DialogControls &c = Controls();
    // AVI and every type after WAV need video, FLC and the picture types drop audio, WAV is audio
    // only, and FLC and GIF need 256 colours. BMP (type 4) turns video on and audio off and leaves
    // colours as they were.
    if (type_ == kAviType || type_ > kWavType) c.SetOn(kVideo, true);
    if (type_ >= kFlcType) c.SetOn(kAudio, false);
    if (type_ == kWavType) {
        c.SetOn(kVideo, false);
        c.SetOn(kAudio, true);
    }
    if (type_ == kFlcType || type_ == kGifType) c.SetOn(kColours, true);
    // Update runs first so the greying matches the new checks; then the name follows the new kind.
    Update();
    UpdateOutputName();
}

}  // namespace qel::launcher::dialogs
