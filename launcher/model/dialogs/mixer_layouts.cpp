// The templates "TAVIMIX" and "ZARVMIX".
#include "dialog_layouts.h"
#include "layout_parts.h"

namespace qel::launcher::dialogs {

namespace {

// Builds the one template both mixers share; the zarvel flag adds the Tavi Audio check, swaps the
// track label, the names and the icon, and makes the dialog 256 units tall instead of 250.
DialogLayout MixerLayout(bool zarvel) {
    std::vector<ControlSpec> level = {
        Label("Sound compression level (0=lossless, 4=perceptibly lossless, 99=very lossy):"),
        NumberField(505, kNumberWidth)};
    // The check is appended to the level vector, which Panel wraps as a single row, so it sits
    // beside the level field. MixerDialog's Format reads the level as a number together with this
    // check.
    if (zarvel) level.push_back(Check(576, "Use Tavi Audio compression"));
    // Only the Zarvel label states a track range (0 to 7); the Tavi label gives none.
    const char *track = zarvel ? "Mix into what track number (0 to 7 - replaces existing track):"
                               : "Mix into what Tavi track number (replaces existing track data):";

    DialogLayout layout;
    layout.templateName = zarvel ? "ZARVMIX" : "TAVIMIX";
    layout.caption = zarvel ? "Zarvel Audio Mixer" : "Tavi Audio Mixer";
    layout.width = 323;
    layout.height = zarvel ? 256 : 250;
    layout.rows = {
        {Group(" &Sound file to mix: ", {{Field(500), Button(501, "Browse...", kBrowseWidth)}})},
        {Group(" &Output file info: ", {{Field(502), Button(503, "Browse...", kBrowseWidth)},
                                        {Check(504, "Automatic overwrite?")}})},
        {Group(" Mi&xing info: ",
               {{Panel({level})},
                {Check(509, "Loop input audio")},
                {Panel({{Label("Force frame rate (fractional frame rates ok):"),
                         Field(508, kNumberWidth)},
                        {Label("Start mixing at what frame (use minus to specify milliseconds):"),
                         NumberField(507, kNumberWidth)},
                        {Label(track), NumberField(506, kNumberWidth)}})}})},
        {Group(" &Input options: ",
               {{Label("Input from track:"), NumberField(510, kNumberWidth)},
                {Label("Start input at (ms):"), NumberField(511, kNumberWidth)},
                {Label("End input at (ms):"), NumberField(512, kNumberWidth)},
                {Label("Skip into (bytes):"), NumberField(513, kNumberWidth)}}),
         Group(" O&utput sound format: ",
               {{Label("Rate (11025, etc):"), NumberField(514, kNumberWidth)},
                {Check(516, "Convert to 8-bit/mono")},
                {Check(517, "Convert to 8-bit/stereo")},
                {Check(518, "Convert to 16-bit/mono")},
                {Check(519, "Convert to 16-bit/stereo")}}),
         Group(" O&verride input format: ",
               {{Label("Rate (11025, etc):"), NumberField(520, kNumberWidth)},
                {Check(522, "Treat as 8-bit/mono")},
                {Check(523, "Treat as 8-bit/stereo")},
                {Check(524, "Treat as 16-bit/mono")},
                {Check(525, "Treat as 16-bit/stereo")},
                {Check(526, "Mix as non-sound")}})},
    };
    // kOk is the Mix button. The ids 600 to 602 are plain numbers here, so the code that handles
    // presses must use the same values.
    layout.buttons = {{kOk, "&Mix"},
                      {kCancel, "Cancel"},
                      {600, "&Defaults"},
                      {601, "&Help"},
                      {602, "Ho&w do I?"}};
    // Icon slot 100 shows the video icon of the chosen format.
    layout.icons = {{100, zarvel ? "ZRVVID" : "QELVID"}};
    return layout;
}

}  // namespace

// The Tavi mixer, without the Tavi Audio compression check.
DialogLayout TaviMixLayout() {
    return MixerLayout(false);
}

// The Zarvel mixer, with the Tavi Audio compression check (576) next to the level field.
DialogLayout ZarvMixLayout() {
    return MixerLayout(true);
}

}  // namespace qel::launcher::dialogs
