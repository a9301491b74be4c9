// The dialogs' stored strings go to the profile at the end of a run and
// come back at the next start.
#include "dialog_fixture.h"
#include "model/dialogs/compressor_dialogs.h"
#include "model/dialogs/converter_dialog.h"
#include "model/dialogs/mixer_dialogs.h"
#include "model/dialogs/player_dialogs.h"

namespace qel::launcher::testing {
namespace {

// Checks that each tool dialog's stored switch string is written to the profile at the end of one
// run and read back unchanged at the next start. Make builds the dialog model for a ToolDialog,
// giving each tool a sample file argument; any dialog not named in the switch goes to the player.
// The test gives each dialog one click and a Cancel in a first Launcher that starts from an empty
// profile, then saves that Launcher's settings. It then opens a second Launcher on the loaded
// settings and checks that each string and its control came back. Both contexts share one
// RunMemory.
std::unique_ptr<dialogs::ToolDialogModel> Make(dialogs::DialogContext &context, ToolDialog which) {
    switch (which) {
        case ToolDialog::TaviComp:
        case ToolDialog::ZrvComp:
            return dialogs::CompressorDialog::Make(context, which, "clip.avi");
        case ToolDialog::TaviMix:
        case ToolDialog::ZarvMix:
            return std::make_unique<dialogs::MixerDialog>(context, which, "clip.tav", "s.wav");
        case ToolDialog::TaviConv:
            return std::make_unique<dialogs::ConverterDialog>(context, "clip.avi", "New_clip.avi");
        default:
            return std::make_unique<dialogs::PlayerDialog>(context, which, "\"clip.tav\"");
    }
}

using Persistence = DialogTest;

TEST_F(Persistence, EveryStoredStringSurvivesARestart) {
    const struct {
        ToolDialog dialog;
        SwitchKey key;
        int click;
        const char *stored;
    } cases[] = {
        {ToolDialog::TaviComp, SwitchKey::TaviComp, 502, " /d250000 /m3.0 /o /l4 /p8 /n8 /g3"},
        {ToolDialog::ZrvComp, SwitchKey::ZarvComp, 505, " /n0 /m3.0 /l104 /v8"},
        {ToolDialog::TaviMix, SwitchKey::TaviMix, 509, " /p /l4"},
        {ToolDialog::ZarvMix, SwitchKey::ZarvMix, 504, " /o /l104"},
        {ToolDialog::TaviConv, SwitchKey::TaviConv, 503, " /o /z"},
        {ToolDialog::TaviPlay, SwitchKey::TaviPlay, 504, " /s"},
        {ToolDialog::ZrvPlay, SwitchKey::ZarvPlay, 513, " /z"},
    };
    dialogs::RunMemory memory;
    {
        // A first run on an empty profile, ended normally.
        Launcher first("/opt/qel/bin/", "", LoadSettings());
        dialogs::DialogContext context{first, runner_, memory};
        for (const auto &c : cases) {
            auto d = Make(context, c.dialog);
            d->Open();
            d->Click(c.click);
            // Cancel closes the dialog, yet the next line expects the click's switch to be stored
            // already, so Cancel keeps what was changed.
            EXPECT_EQ(d->Press(dialogs::kCancel), Close::Cancel);
            EXPECT_EQ(first.Switches(c.key), c.stored);
        }
        // The second Launcher reads only what is written here.
        SaveSettings(first.Settings());
    }
    Launcher second("/opt/qel/bin/", "", LoadSettings());
    dialogs::DialogContext context{second, runner_, memory};
    for (const auto &c : cases) {
        EXPECT_EQ(second.Switches(c.key), c.stored);
        auto d = Make(context, c.dialog);
        d->Open();
        // The control comes back on only from the string read back, so a switch lost in the save
        // fails here. The failure message prints the expected string.
        EXPECT_TRUE(On(*d, c.click)) << c.stored;
        EXPECT_EQ(d->Press(dialogs::kCancel), Close::Cancel);
        // Cancelling with nothing changed must leave the loaded string as it was.
        EXPECT_EQ(second.Switches(c.key), c.stored);
    }
}

}  // namespace
}  // namespace qel::launcher::testing
