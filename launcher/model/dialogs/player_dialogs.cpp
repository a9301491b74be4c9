/*
 * Models the advanced player option dialogs for both video formats. The constructor picks a Format
 * record, which fixes the template, title, probe kind, quick-play key and window-style options.
 * Read and Write pick the Tavi or Zarvel mapping from that record; each mapping turns switch
 * letters into control states and back, often packing several controls into one number. Play, Set
 * as Quick and Make EXE each call WriteStored first, go on only when it succeeds, and then use the
 * stored switch string. None of these buttons closes the dialog, so it stays open for further
 * plays.
 */
#include "player_dialogs.h"

#include "dialog_layouts.h"
#include "exe_builder_dialog.h"
#include "model/command_lines.h"
#include "model/error_box.h"
#include "model/launcher.h"
#include "model/settings.h"
#include "switch_controls.h"

namespace qel::launcher::dialogs {

namespace {

// These ids match the buttons built by PlayerButtons in the player layouts.
constexpr int kPlay = kOk, kDefaults = 600, kMakeExe = 601, kHelp = 602, kQuestions = 603;
constexpr int kSetAsQuick = 604;
// Two check and field pairs; the constructor makes each check enable its field.
constexpr int kLoop = 500, kLoopField = 501, kRate = 502, kRateField = 503;
// In the Zarvel template, 509 is the resolution combo and 510 is the "No blit acceleration" check,
// not a depth combo.
constexpr int kFullScreen = 509, kDepth = 510, kBlitting = 511;
constexpr int kTitleAndBorder = 526, kAlwaysOnTop = 576;
// "Pause (space bar)", "Skip to next (period)", "Cancel (escape)": bits 0 to 2 of "/u".
constexpr int kDisableKeys[] = {529, 530, 531};
// The value-less switches of "TAVIPLAY", read and written in this order.
const std::initializer_list<CheckSwitch> kTaviChecks = {{504, 'S'}, {505, 'Q'}, {506, 'N'},
                                                        {507, 'J'}, {514, 'P'}, {515, 'K'},
                                                        {517, 'G'}, {508, 'R'}, {523, 'C'}};

}  // namespace

// Holds what differs between the two players. One static instance exists per format, and format_
// refers to it.
struct PlayerDialog::Format {
    ToolDialog dialog;
    const char *titleFormat;
    ProbeResult video;
    std::string_view quickKey;
    // The window-style options and the value of "/i" modulo 100 each stands
    // for, in the order they are written; the first is "Title bar and border".
    std::vector<std::pair<int, int32_t>> windowStyles;
};

namespace {

// Tavi styles: title bar and border 0, thick border 1, no title bar or border 2.
const PlayerDialog::Format kTaviPlayer{ToolDialog::TaviPlay,
                                       "Tavi Player - %s ...",
                                       ProbeResult::TaviVideo,
                                       kTaviQuickPlayKey,
                                       {{kTitleAndBorder, 0}, {527, 1}, {528, 2}}};

// Zarvel styles: title bar and border 0, thick border 3, thin border 2, no title bar or border 4.
const PlayerDialog::Format kZarvelPlayer{ToolDialog::ZrvPlay,
                                         "Zarvel Player - %s ...",
                                         ProbeResult::ZarvelVideo,
                                         kZarvQuickPlayKey,
                                         {{kTitleAndBorder, 0}, {527, 3}, {534, 2}, {528, 4}}};

// "/l" and "/f": a check with a field after it; "/l" alone is the check on
// with an empty field.
void ReadCheckedField(DialogControls &c, SwitchReader &s, char letter, int check, int field) {
    // The check also turns on when the field got text, so "/l3" shows the check on with "3" in the
    // field.
    c.SetText(field, s.Text(letter));
    c.SetOn(check, s.Flag(letter) || !c.Text(field).empty());
}

void WriteCheckedField(const DialogControls &c, SwitchWriter &w, char letter, int check,
                       int field) {
    // An off check writes nothing. An on check goes through Always, so a blank field can still
    // come out as the bare letter, which is what "blank for infinite" relies on.
    if (c.IsOn(check)) w.Always(letter, c.Trimmed(field));
}

void ReadDisabledKeys(DialogControls &c, SwitchReader &s) {
    // A missing "/u" gives 0, so all three keys stay enabled.
    const int32_t keys = s.Number('U', 0);
    // For example, 5 (binary 101) checks Pause and Cancel and leaves Skip unchecked.
    for (int bit = 0; bit < 3; ++bit) c.SetOn(kDisableKeys[bit], (keys >> bit) & 1);
}

void WriteDisabledKeys(const DialogControls &c, SwitchWriter &w) {
    int32_t keys = 0;
    // The order of the loop does not change the sum; Skip alone gives 2.
    for (int bit = 2; bit >= 0; --bit) keys += c.IsOn(kDisableKeys[bit]) ? 1 << bit : 0;
    w.Number('U', keys);
}

}  // namespace

// Any dialog other than ZrvPlay gets the Tavi template and format.
PlayerDialog::PlayerDialog(DialogContext &context, ToolDialog dialog, std::string playList)
    : ToolDialogModel(context, dialog,
                      dialog == ToolDialog::ZrvPlay ? ZrvPlayLayout() : TaviPlayLayout(),
                      {kPlay, kCancel, kDefaults, kHelp, kQuestions}),
      format_(dialog == ToolDialog::ZrvPlay ? kZarvelPlayer : kTaviPlayer),
      playList_(std::move(playList)) {
    AddEnabler(kLoop, kLoopField);
    AddEnabler(kRate, kRateField);
}

std::string PlayerDialog::CommandLine() {
    // When the list already starts with a double quote, the quote slots become spaces, so the list
    // is not wrapped a second time. Otherwise the slots wrap it in double quotes.
    const char quote = !playList_.empty() && playList_[0] == '"' ? ' ' : '"';
    // Which argument fills which place depends on the info's commandFormat.
    return FormatCommand(Info().commandFormat, {TheLauncher().LauncherDir(), quote, playList_,
                                                quote, *Stored(), TheLauncher().MainWindow()});
}

Close PlayerDialog::Press(int id) {
    switch (id) {
        case kPlay:
            // The player starts only after the switches were stored.
            if (WriteStored()) TheLauncher().StartFromDialog(Info(), CommandLine());
            return Close::No;
        case kSetAsQuick:
            SetAsQuick();
            return Close::No;
        case kMakeExe:
            // The builder gets the stored switches and this format's probe kind, so it knows which
            // kind of video it is compiling.
            if (WriteStored())
                RunExeBuilder(Context(), playList_, *Stored(), format_.video, Window());
            return Close::No;
        default:
            // Cancel, Defaults, Help and "How do I?" fall through to the base class.
            return ToolDialogModel::Press(id);
    }
}

void PlayerDialog::SetAsQuick() {
    // A No answer, or a failed WriteStored, leaves the profile untouched.
    if (!AskYesNo(kQuickPlayQuestion, kQuickPlayTitle) || !WriteStored()) return;
    if (!WriteSetting(format_.quickKey, *Stored()))
        ShowErrorBox("The quick play settings could not be stored in the profile.");
}

void PlayerDialog::Choose(int id, int index) {
    ToolDialogModel::Choose(id, index);
    // Only the Tavi dialog ties 510 to 509. Index 0 is "Don't switch to full screen", which
    // disables the depth combo.
    if (format_.dialog == ToolDialog::TaviPlay && id == kFullScreen)
        Controls().Enable(kDepth, Controls().Index(kFullScreen) != 0);
}

std::string PlayerDialog::TitleText() const {
    return FormatCommand(format_.titleFormat, {playList_});
}

void PlayerDialog::ClearForDefaults() {
    // Turns off every style option except title and border.
    for (const auto &[option, value] : format_.windowStyles)
        if (option != kTitleAndBorder) Controls().SetOn(option, false);
}

void PlayerDialog::Read(SwitchReader &s) {
    if (format_.dialog == ToolDialog::TaviPlay)
        ReadTavi(s);
    else
        ReadZarvel(s);
}

void PlayerDialog::Write(SwitchWriter &w) {
    if (format_.dialog == ToolDialog::TaviPlay)
        WriteTavi(w);
    else
        WriteZarvel(w);
}

void PlayerDialog::ReadWindowStyle(int32_t value) {
    DialogControls &c = Controls();
    // The hundreds digit is "Always on top?": 102 turns it on and matches style 2.
    c.SetOn(kAlwaysOnTop, value / 100 != 0);
    int option = kTitleAndBorder;
    // If no style matches value % 100, title and border is turned on. Tavi 2 selects 528, while
    // Zarvel 2 selects 534 (thin border).
    for (const auto &[id, style] : format_.windowStyles)
        if (style == value % 100) option = id;
    c.SetOn(option, true);
}

int32_t PlayerDialog::WindowStyle() const {
    int32_t style = 0;
    // The first checked option wins; when none is checked, the style is 0 (title and border).
    for (const auto &[id, value] : format_.windowStyles) {
        if (Controls().IsOn(id)) {
            style = value;
            break;
        }
    }
    // Zarvel thin border with "Always on top?" gives 2 + 100 = 102.
    return style + (Controls().IsOn(kAlwaysOnTop) ? 100 : 0);
}

void PlayerDialog::ReadTavi(SwitchReader &s) {
    DialogControls &c = Controls();
    ReadCheckedField(c, s, 'L', kLoop, kLoopField);
    ReadCheckedField(c, s, 'F', kRate, kRateField);
    ReadChecks(c, s, kTaviChecks);
    // "/a" packs the scaling combo (value % 100) with grayscale (hundreds digit). 104 gives index
    // 4 with grayscale on; 204 gives index 4 with grayscale off, because only a hundreds digit of
    // exactly 1 counts.
    const int32_t scaling = s.Number('A', 0);
    c.SetIndex(537, scaling % 100);
    c.SetOn(524, scaling / 100 == 1);
    ReadWindowStyle(s.Number('I', 0));
    ReadFields(
        c, s, {{519, 'X'}, {520, 'Y'}, {521, 'W'}, {522, 'H'}, {516, 'E'}, {518, 'M'}, {512, 'T'}});
    ReadDisabledKeys(c, s);
    // "/d" packs the resolution (value % 100) with the depth (hundreds digit). 208 gives "640x480
    // full screen." at 32 bits.
    const int32_t fullScreen = s.Number('D', 0);
    c.SetIndex(kFullScreen, fullScreen % 100);
    c.SetIndex(kDepth, fullScreen / 100);
    // Uses the same rule as Choose, so a missing "/d" leaves depth disabled.
    c.Enable(kDepth, fullScreen != 0);
    c.SetIndex(kBlitting, s.Number('B', 0));
}

void PlayerDialog::WriteTavi(SwitchWriter &w) {
    const DialogControls &c = Controls();
    WriteCheckedField(c, w, 'L', kLoop, kLoopField);
    WriteCheckedField(c, w, 'F', kRate, kRateField);
    WriteChecks(c, w, kTaviChecks);
    w.Number('I', WindowStyle());
    // The stored string follows the order of these calls, so "/a" lands between "/w" and "/h".
    WriteFields(c, w, {{519, 'X'}, {520, 'Y'}, {521, 'W'}});
    w.Number('A', c.Index(537) + (c.IsOn(524) ? 100 : 0));
    WriteFields(c, w, {{522, 'H'}, {516, 'E'}, {518, 'M'}, {512, 'T'}});
    WriteDisabledKeys(c, w);
    // "/d" is left out when full screen is off; the depth index becomes the hundreds digit.
    if (c.Index(kFullScreen) != 0) w.Number('D', c.Index(kFullScreen) + 100 * c.Index(kDepth));
    w.Number('B', c.Index(kBlitting));
}

void PlayerDialog::ReadZarvel(SwitchReader &s) {
    DialogControls &c = Controls();
    ReadCheckedField(c, s, 'L', kLoop, kLoopField);
    ReadCheckedField(c, s, 'F', kRate, kRateField);
    ReadChecks(c, s, {{504, 'S'}, {505, 'Q'}, {506, 'N'}, {507, 'J'}});
    c.SetIndex(532, s.Number('R', 0));
    c.SetIndex(kFullScreen, s.Number('D', 0));
    c.SetIndex(537, s.Number('A', 0));
    // "/v" packs three controls. Bits 0 to 6 hold the blitting index and bits 7 and 8 the zoom
    // index; both bits set (0x180) means no acceleration. 0x103 gives blitting 3 with zoom 2
    // (smoothed), and 0x181 gives blitting 1 with acceleration off.
    const int32_t blitting = s.Number('V', 0);
    const bool noAcceleration = (blitting & 0x180) == 0x180;
    c.SetIndex(kBlitting, blitting & 0x7F);
    c.SetOn(510, noAcceleration);
    // With acceleration off, the zoom combo falls back to index 0.
    c.SetIndex(533, noAcceleration ? 0 : (blitting & 0x180) / 128);
    ReadChecks(c, s, {{514, 'P'}, {517, 'G'}});
    ReadFields(c, s, {{516, 'E'}, {518, 'M'}, {519, 'X'}, {520, 'Y'}, {521, 'W'}, {522, 'H'}});
    ReadWindowStyle(s.Number('I', 0));
    ReadChecks(c, s, {{513, 'Z'}, {535, 'O'}});
    ReadDisabledKeys(c, s);
    ReadFields(c, s, {{512, 'T'}});
}

void PlayerDialog::WriteZarvel(SwitchWriter &w) {
    const DialogControls &c = Controls();
    WriteCheckedField(c, w, 'L', kLoop, kLoopField);
    WriteCheckedField(c, w, 'F', kRate, kRateField);
    // Write order differs from read order: "/z" and "/o" follow "/j" here.
    WriteChecks(c, w,
                {{504, 'S'},
                 {505, 'Q'},
                 {506, 'N'},
                 {507, 'J'},
                 {513, 'Z'},
                 {535, 'O'},
                 {514, 'P'},
                 {517, 'G'}});
    w.Number('I', WindowStyle());
    WriteFields(
        c, w, {{519, 'X'}, {520, 'Y'}, {521, 'W'}, {522, 'H'}, {516, 'E'}, {518, 'M'}, {512, 'T'}});
    WriteDisabledKeys(c, w);
    w.Number('D', c.Index(kFullScreen));
    w.Number('R', c.Index(532));
    w.Number('A', c.Index(537));
    // With 510 on, both high bits are set whatever the zoom index is. ReadZarvel then shows zoom
    // index 0.
    w.Number('V', c.Index(kBlitting) | (c.Index(533) << 7) | (c.IsOn(510) ? 0x180 : 0));
}

}  // namespace qel::launcher::dialogs
