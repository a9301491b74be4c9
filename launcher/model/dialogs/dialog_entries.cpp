/*
 * Entry functions for the tool dialogs. Each one checks the selection string and offers sequences.
 * It then builds the dialog model and calls Open before the runner shows it. Only after OK does it
 * hand the dialog's Info and CommandLine to Launcher::StartFromDialog. The mixer picks its error
 * texts by format. HintsArgument writes compressor hints to a temporary file and names it in an
 * argument.
 */
#include "dialog_entries.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "compressor_dialogs.h"
#include "converter_dialog.h"
#include "dialog_model.h"
#include "mixer_dialogs.h"
#include "model/error_box.h"
#include "model/launcher.h"
#include "model/listfile/list_editor.h"
#include "model/names.h"
#include "model/probe.h"
#include "model/selection.h"
#include "model/sequence.h"
#include "player_dialogs.h"
#include "qelfile.h"

namespace qel::launcher::dialogs {

namespace {

// The probe result the mixer's video must have, and the two refusals worded for its format.
struct MixerTexts {
    ProbeResult video;
    const char *tooMany;
    const char *noVideo;
};

const MixerTexts kTaviMixerTexts{
    ProbeResult::TaviVideo,
    "You have selected too many files - highlight just a Tavi file and/or a sound file.",
    "You didn't select a Tavi or Zarvel file to mix."};
const MixerTexts kZarvelMixerTexts{
    ProbeResult::ZarvelVideo,
    "You have selected too many files - highlight just a Zarvel file and/or a sound file.",
    "You didn't select a Zarvel file to mix from."};

}  // namespace

void RunCompressor(DialogContext &context, ToolDialog dialog, std::string_view selection) {
    Launcher &launcher = context.launcher;
    std::optional<std::string> input = RequireSingleName(selection);
    if (!input) return;
    OfferSequence(*input, nullptr, launcher.CurrentFolder());
    const std::unique_ptr<CompressorDialog> compressor =
        CompressorDialog::Make(context, dialog, std::move(*input));
    compressor->Open();
    if (!context.runner.Run(*compressor)) return;
    // Hints are read and their file written only after OK, so a cancelled dialog leaves no
    // temporary file.
    launcher.StartFromDialog(compressor->Info(),
                             compressor->CommandLine(HintsArgument(compressor->Hints())));
}

void RunMixer(DialogContext &context, ToolDialog dialog, std::string_view selection) {
    // Any dialog other than ZarvMix gets the Tavi texts.
    const MixerTexts &texts = dialog == ToolDialog::ZarvMix ? kZarvelMixerTexts : kTaviMixerTexts;
    const std::string &folder = context.launcher.CurrentFolder();
    std::string video, sound, third;
    // Each NextName call fills its name and returns the rest, which feeds the next call; a
    // non-empty third means more than two names.
    NextName(third, NextName(sound, NextName(video, selection)));
    if (video.empty()) {
        ShowErrorBox("You haven't highlighted a file.");
        return;
    }
    if (!third.empty()) {
        ShowErrorBox(texts.tooMany);
        return;
    }
    // If the first name is not the mixer's video, the second must be. The Tavi mixer also accepts
    // a Zarvel video there. The swap then puts the video first. For example, "a.wav" "b.tav"
    // becomes video b.tav and sound a.wav.
    if (ProbeVideo(QuotedEntry(video), folder) != texts.video) {
        const ProbeResult second = ProbeVideo(QuotedEntry(sound), folder);
        const bool isVideo = second == texts.video || (texts.video == ProbeResult::TaviVideo &&
                                                       second == ProbeResult::ZarvelVideo);
        if (!isVideo) {
            ShowErrorBox(texts.noVideo);
            return;
        }
        std::swap(video, sound);
    }
    OfferSequence(video, nullptr, folder);
    OfferSequence(sound, nullptr, folder);
    MixerDialog mixer(context, dialog, std::move(video), std::move(sound));
    mixer.Open();
    if (!context.runner.Run(mixer)) return;
    context.launcher.StartFromDialog(mixer.Info(), mixer.CommandLine());
}

void RunConverter(DialogContext &context, std::string_view selection) {
    std::optional<std::string> input = RequireSingleName(selection);
    if (!input) return;
    OfferSequence(*input, nullptr, context.launcher.CurrentFolder());
    std::string output = *input;
    // The default output is the input's name made into an AVI name.
    DefaultOutputName(output, OutputKind::Avi);
    ConverterDialog converter(context, std::move(*input), std::move(output));
    converter.Open();
    if (!context.runner.Run(converter)) return;
    context.launcher.StartFromDialog(converter.Info(), converter.CommandLine());
}

void RunPlayer(DialogContext &context, ToolDialog dialog, std::string playList) {
    PlayerDialog player(context, dialog, std::move(playList));
    player.Open();
    // The result is ignored because the player dialog starts the player itself.
    context.runner.Run(player);
}

void RunListEditor(DialogContext &context, std::string_view text) {
    listfile::ListEditor editor(context.launcher, text);
    context.runner.Run(editor);
}

std::string HintsArgument(const std::string &hints) {
    if (hints.empty()) return {};
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    // If the system gives no temporary folder, "/tmp" is used.
    if (error) folder = "/tmp";
    std::string name = (folder / "XXXXXX").string();
    // mkstemp makes the name unique and creates the file. The descriptor is closed because the
    // hints are written through QELFile by name.
    const int fd = mkstemp(name.data());
    if (fd >= 0) ::close(fd);
    if (QELFileHandle *file = QELFileCreate(1024, name.c_str())) {
        QELFilePut(file, hints.data(), uint32_t(hints.size()));
        QELFileClose(file);
    }
    return "/@\"*" + name + "\"";
}

}  // namespace qel::launcher::dialogs
