/*
 * One mixer dialog for both formats. A Format record picked at construction holds the title,
 * output kind, browse title, missing-names text and the level style. Read maps the stored switch
 * letters onto controls and Write maps them back. CommandLine then joins the video, sound and
 * output names with the stored switch string.
 */
#include "mixer_dialogs.h"

#include "browse.h"
#include "dialog_layouts.h"
#include "model/command_lines.h"
#include "model/file_choosers.h"
#include "model/launcher.h"
#include "qelutil_switches.h"
#include "switch_controls.h"

namespace qel::launcher::dialogs {

namespace {

constexpr int kSoundField = 500, kSoundBrowse = 501, kOutputField = 502, kOutputBrowse = 503;
constexpr int kLevelField = 505, kTaviAudio = 576;
// The four convert-format checks; the constructor makes them exclusive.
constexpr FormatBoxes kConvertBoxes = {516, 517, 518, 519};

const MixerDialog::Format kTaviMixer{ToolDialog::TaviMix,
                                     "Tavi Audio Mixer - %s ...",
                                     OutputKind::Tavi,
                                     "Choose the output Tavi filename...",
                                     "No input sound filename and/or output Tavi filename chosen.",
                                     false};

const MixerDialog::Format kZarvelMixer{
    ToolDialog::ZarvMix,
    "Zarvel Audio Mixer - %s ...",
    OutputKind::Zarvel,
    "Choose the output Zarvel filename...",
    "No input sound filename and/or output Zarvel filename chosen.",
    true};

}  // namespace

MixerDialog::MixerDialog(DialogContext &context, ToolDialog dialog, std::string video,
                         std::string sound)
    : ToolDialogModel(context, dialog,
                      dialog == ToolDialog::ZarvMix ? ZarvMixLayout() : TaviMixLayout()),
      format_(dialog == ToolDialog::ZarvMix ? kZarvelMixer : kTaviMixer),
      video_(std::move(video)),
      sound_(std::move(sound)) {
    AddExclusiveChecks({kConvertBoxes.begin(), kConvertBoxes.end()});
    // 522 to 526 are also the choices that the 'Y' number selects.
    AddExclusiveChecks({522, 523, 524, 525, 526});
}

std::string MixerDialog::CommandLine() {
    // Arguments in order: launcher folder, video, sound, output, the stored switches and the main
    // window.
    return FormatCommand(Info().commandFormat, {TheLauncher().LauncherDir(), video_, sound_,
                                                output_, *Stored(), TheLauncher().MainWindow()});
}

Close MixerDialog::Press(int id) {
    const std::string &folder = TheLauncher().CurrentFolder();
    if (id == kSoundBrowse)
        BrowseInput(Controls(), kSoundField, kSoundFiles, false,
                    "Choose the input sound filename...", folder);
    else if (id == kOutputBrowse)
        BrowseOutput(Controls(), kOutputField, format_.kind, format_.outputBrowseTitle, folder);
    else
        return ToolDialogModel::Press(id);
    return Close::No;
}

std::string MixerDialog::TitleText() const {
    // For a video "clip.tav" the Tavi title reads "Tavi Audio Mixer - clip.tav ...".
    return FormatCommand(format_.titleFormat, {video_});
}

void MixerDialog::Read(SwitchReader &s) {
    DialogControls &c = Controls();
    c.SetText(kSoundField, sound_);
    std::string output = video_;
    // The default output is the video's name turned into the mixer's output kind.
    DefaultOutputName(output, format_.kind);
    c.SetText(kOutputField, output);
    c.SetOn(504, s.Flag('O'));
    // The Zarvel level is read as a number (default 0) through ShowZarvelLevel; the Tavi level is
    // plain text with the default "4".
    if (format_.zarvelLevel) {
        ShowZarvelLevel(c, kLevelField, kTaviAudio, s.Number('L', 0));
    } else {
        c.SetText(kLevelField, s.Text('L', "4"));
    }
    c.SetOn(509, s.Flag('P'));
    ReadFields(c, s, {{508, 'F'}, {507, 'N'}, {506, 'T'}, {514, 'R'}});
    ReadConvertFormat(c, s, kConvertBoxes);
    ReadFields(c, s, {{520, 'D'}});
    // Write gives 'Y' the number of the first of these that is on, so the choice survives a round
    // trip.
    TurnOnNumbered(c, {522, 523, 524, 525, 526}, s.Number('Y', 0));
    ReadFields(c, s, {{510, 'I'}, {511, 'S'}, {512, 'E'}, {513, 'K'}});
}

void MixerDialog::Write(SwitchWriter &w) {
    const DialogControls &c = Controls();
    output_ = c.Trimmed(kOutputField);
    // A name without an extension gets the output kind's own extension.
    if (!output_.empty() && !HasExtension(output_.c_str()))
        output_ += "." + std::string(InfoOf(format_.kind).extension);
    sound_ = c.Trimmed(kSoundField);
    w.Flag('O', c.IsOn(504));
    w.Flag('P', c.IsOn(509));
    if (format_.zarvelLevel)
        WriteZarvelLevel(c, w, kLevelField, kTaviAudio);
    else
        WriteFields(c, w, {{kLevelField, 'L'}});
    WriteFields(c, w, {{506, 'T'}, {508, 'F'}, {507, 'N'}, {514, 'R'}});
    WriteFormat(c, w, kConvertBoxes);
    WriteFields(c, w, {{520, 'D'}, {511, 'S'}, {512, 'E'}, {510, 'I'}, {513, 'K'}});
    w.Number('Y', FirstOnNumber(c, {522, 523, 524, 525, 526}));
}

std::string_view MixerDialog::MissingNames() const {
    // Both the sound and the output name are required; the message is the format's own.
    return output_.empty() || sound_.empty() ? format_.missingNames : std::string_view();
}

}  // namespace qel::launcher::dialogs
