// The templates "TAVICOMP" and "ZRVCOMP".
#include "dialog_layouts.h"
#include "layout_parts.h"

namespace qel::launcher::dialogs {

namespace {

using Rows = std::vector<std::vector<ControlSpec>>;

ControlSpec OutputGroup() {
    // Ids 500, 501 and 502 are the output field, the Browse button and the overwrite check that
    // both compressor dialogs read and write.
    return Group(" &Output file info: ", {{Field(500), Button(501, "Browse...", kBrowseWidth)},
                                          {Check(502, "Automatic overwrite?")}});
}

// The data rate and peak rows of " Compression settings: ".
Rows RateRows(bool lossless) {
    // The rate options 503-505 share the last argument 503, and the peak options 523-524 share
    // 523. The dialogs enable fields 506, 507, 525 and 526 from these options.
    Rows rows = {
        {Option(503, "Compress to a data rate (bytes):", 503), NumberField(506, kNumberWidth)},
        {Option(504, "Compress to a % of the original:", 503), NumberField(507, kNumberWidth)},
    };
    // Only the Zarvel dialog has the lossless option, which it maps to N=0.
    if (lossless) rows.push_back({Option(505, "Compress losslessly", 503)});
    rows.push_back({Label("Peak data rate, as a")});
    rows.push_back(
        {Option(523, "multiple of the overall data rate:", 523), Field(525, kNumberWidth)});
    rows.push_back(
        {Option(524, "specific data rate (bytes):", 523), NumberField(526, kNumberWidth)});
    return rows;
}

// Shared input rows. 509 and 522 hold 'F' and 'A', and 515-520 hold the frame range and cropping
// listed in kInputFields.
Rows InputRows() {
    return {
        {Label("Force frame rate:"), Field(509, kNumberWidth)},
        {Label("Adjust frame rate:"), Field(522, kNumberWidth)},
        {Label("Start frame:"), NumberField(515, kNumberWidth)},
        {Label("End frame:"), NumberField(516, kNumberWidth)},
        {Label("Crop left:"), NumberField(517, kNumberWidth)},
        {Label("Crop top:"), NumberField(518, kNumberWidth)},
        {Label("Crop width:"), NumberField(519, kNumberWidth)},
        {Label("Crop height:"), NumberField(520, kNumberWidth)},
    };
}

ControlSpec HintPanel() {
    // Text box 521 is the hint field that the dialog fills from, and saves to, the run's hint
    // text.
    return Panel({{Label("Hint (start  end  rate  peak  key?):")}, {TextBox(521)}});
}

// The OK caption differs per tool; the other four buttons are the same in both templates.
std::vector<ButtonSpec> Buttons(std::string_view ok) {
    return {{kOk, std::string(ok)},
            {kCancel, "Cancel"},
            {600, "&Defaults"},
            {601, "&Help"},
            {602, "Ho&w do I?"}};
}

}  // namespace

DialogLayout TaviCompLayout() {
    // Below the rate and peak rows Tavi adds preview frames (P), contrast (N), smoothing (G) and
    // the key-frame rows (K, J).
    Rows compression = RateRows(false);
    for (auto row :
         Rows{{Label("Preview frames:"), NumberField(508, kNumberWidth)},
              {Label("Contrast filter (0 = off):"), NumberField(512, kNumberWidth)},
              {Label("Smoothing filter (0 = off):"), NumberField(527, kNumberWidth)},
              {Label("Key frame at least every (frames):"), NumberField(510, kNumberWidth)},
              {Label("Key frame on a scene change of:"), NumberField(570, kNumberWidth)}})
        compression.push_back(row);
    Rows input = InputRows();
    input.push_back(
        {Label("Scaling:"),
         Combo(513, {"No scaling", "2x height doubled", "2x height interlaced", "2x width doubled",
                     "2x width & height doubled", "2x width & height interlaced"})});
    // 571 and 572 are the hundreds and thousands digits of 'Z'.
    input.push_back({Check(571, "Compress video as grayscale")});
    input.push_back({Check(572, "Include input video's alpha plane")});

    DialogLayout layout;
    layout.templateName = "TAVICOMP";
    layout.caption = "Tavi Compressor";
    layout.width = 452;
    layout.height = 306;
    // Labels 590 and 591 carry ids so the dialog's Update can grey them along with fields 511 and
    // 559 while 587 is off.
    layout.rows = {
        {OutputGroup()},
        {Group(" Compression &settings:  ", compression),
         Group(" Input video &settings:  ", input)},
        {Group("", {{Check(587, "Compress audio:")},
                    {Label("Compression level (0-99):", 590), NumberField(511, kNumberWidth)},
                    {Label("Rate (11025, etc):", 591), NumberField(559, kNumberWidth)},
                    {Check(561, "8-bit/mono"), Check(562, "8-bit/stereo")},
                    {Check(563, "16-bit/mono"), Check(564, "16-bit/stereo")}}),
         HintPanel()},
    };
    layout.buttons = Buttons("&Tavi");
    layout.icons = {{100, "QELVID"}};
    return layout;
}

DialogLayout ZrvCompLayout() {
    // Zarvel adds the lossless option and the Ring frame check 588, which the dialog keeps
    // disabled.
    Rows compression = RateRows(true);
    for (auto row :
         Rows{{Label("Preview frames:"), NumberField(508, kNumberWidth)},
              {Label("Key frame at least every (frames):"), NumberField(510, kNumberWidth)},
              {Label("Key frame on a scene change of:"), NumberField(570, kNumberWidth)},
              {Check(588, "Ring frame?")}})
        compression.push_back(row);
    Rows input = InputRows();
    // Two checks stand in for the scaling combo; the dialog makes them exclusive and writes Z=1 or
    // Z=2.
    input.push_back({Label("Height 2x:"), Check(513, "Interlaced"), Check(514, "Doubled")});

    DialogLayout layout;
    layout.templateName = "ZRVCOMP";
    layout.caption = "Zarvel Compressor";
    layout.width = 452;
    // Taller than the Tavi template (306) to make room for the palette group.
    layout.height = 385;
    // Palette ids: 583-585 are the source, 586 its browse button, 528/530/532/534 the Q, I, $ and
    // U fields, and three option rows for 'D', 'T' and 'P'. The audio row adds check 576 and label
    // 592.
    layout.rows = {
        {OutputGroup()},
        {Group(" Compression &settings:  ", compression),
         Group(" Input video &settings:  ", input)},
        {Group(" Palette settings: ",
               {{Label("Palette from:"), Option(583, "Input file", 583), Option(584, "File:", 583),
                 Panel({{Field(585), Button(586, "...", kSmallButtonWidth)}})},
                {Panel({{Label("Colors -"), Label("To use:"), NumberField(528, kNumberWidth),
                         Label("To begin at:"), NumberField(530, kNumberWidth), Label("To rotate:"),
                         NumberField(532, kNumberWidth)}})},
                {Panel({{Label("Calculate a new optimized palette for every how many frames:"),
                         NumberField(534, kNumberWidth)}})},
                {Label("Windows system colors:"), Option(536, "On new palettes", 536),
                 Option(537, "Always", 536), Option(538, "Never", 536)},
                {Label("Halftoning:"), Option(540, "On high-color", 540),
                 Option(541, "Always", 540), Option(542, "Never", 540)},
                {Label("On 8-bit input file:"), Option(544, "Use existing palette", 544),
                 Option(545, "Create new", 544), Option(546, "New on changes", 544)}})},
        {Group("", {{Check(587, "Compress audio:"), Check(576, "Use Tavi Audio compression")},
                    {Label("Compression level (0-99):", 590), NumberField(511, kNumberWidth)},
                    {Label("Rate (11025, etc):", 591), NumberField(559, kNumberWidth)},
                    {Label("Convert to:", 592),
                     Panel({{Check(561, "8-bit/mono"), Check(562, "8-bit/stereo"),
                             Check(563, "16-bit/mono"), Check(564, "16-bit/stereo")}})}}),
         HintPanel()},
    };
    layout.buttons = Buttons("&Zarv");
    layout.icons = {{100, "ZRVVID"}};
    return layout;
}

}  // namespace qel::launcher::dialogs
