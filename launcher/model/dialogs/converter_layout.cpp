// The template "TAVICONV". Every caption inside the video and audio groups
// has an id, so that it is greyed with the controls it belongs to.
#include "dialog_layouts.h"
#include "layout_parts.h"

namespace qel::launcher::dialogs {

// The ids run so that the dialog's Update can grey controls by range: 504-524 video, 525-550 the
// 256-colour controls, 551-574 audio.
DialogLayout TaviConvLayout() {
    // Check 524 falls in the video range, while every caption id here falls in 525-550 so it greys
    // with its fields. 528 and 529 are the palette name field and button, which the dialog also
    // greys apart from the rest.
    const ControlSpec colours = Group(
        "", {{Check(524, "Output as 256 colors (uncheck for true-color conversions):")},
             {Label("Palette:", 525), Option(526, "Input file", 526), Option(527, "File:", 526),
              Panel({{Field(528), Button(529, "...", kSmallButtonWidth)}})},
             {Panel({{Label("Calculate a new optimized palette for every how many frames:", 530),
                      NumberField(531, kNumberWidth)}})},
             {Panel({{Label("Colors -", 532), Label("To use:", 533), NumberField(534, kNumberWidth),
                      Label("To begin at:", 535), NumberField(536, kNumberWidth),
                      Label("To rotate:", 537), NumberField(538, kNumberWidth)}})},
             {Label("Windows system colors:", 539), Option(540, "On new palettes", 540),
              Option(541, "Always", 540), Option(542, "Never", 540)},
             {Label("Halftoning:", 543), Option(544, "On high-color", 544),
              Option(545, "Always", 544), Option(546, "Never", 544)},
             {Label("On 8-bit input file:", 547), Option(548, "Use existing palette", 548),
              Option(549, "Create new", 548), Option(550, "New on changes", 548)}});
    // Fields 507, 509, 512, 514, 517, 519, 521 and 523 are the F, A, S, E, X, Y, W and H of
    // kVideoFields. The colours group sits inside this group, below the cropping rows.
    const ControlSpec video = Group(
        "",
        {{Check(504, "Convert &Video:")},
         {Label("Frame rate -", 505)},
         {Label("Force (no adding or removing) to:", 506), Field(507, kNumberWidth)},
         {Label("Adjust (adds/removes frames) to:", 508), Field(509, kNumberWidth)},
         {Label("Frames -", 510), Panel({{Label("Start:", 511), NumberField(512, kNumberWidth),
                                          Label("End:", 513), NumberField(514, kNumberWidth)}})},
         {Label("Crop -", 515), Panel({{Label("Left:", 516), NumberField(517, kNumberWidth),
                                        Label("Top:", 518), NumberField(519, kNumberWidth)},
                                       {Label("Width:", 520), NumberField(521, kNumberWidth),
                                        Label("Height:", 522), NumberField(523, kNumberWidth)}})},
         {colours}});
    // The sub-groups take ids 552, 561 and 568 so their frames grey with the audio range. The
    // dialog makes 564-567 exclusive, and also 571-574.
    const ControlSpec audio =
        Group("", {{Check(551, "Convert &Audio:")},
                   {Group(" &Input options: ",
                          {{Label("Input from track:", 553), NumberField(554, kNumberWidth)},
                           {Label("Start input at (ms):", 555), NumberField(556, kNumberWidth)},
                           {Label("End input at (ms):", 557), NumberField(558, kNumberWidth)},
                           {Label("Skip into (bytes):", 559), NumberField(560, kNumberWidth)}},
                          552)},
                   {Group(" Convert O&utput format: ",
                          {{Label("Rate (11025, etc):", 562), NumberField(563, kNumberWidth)},
                           {Check(564, "Convert to 8-bit/mono")},
                           {Check(565, "Convert to 8-bit/stereo")},
                           {Check(566, "Convert to 16-bit/mono")},
                           {Check(567, "Convert to 16-bit/stereo")}},
                          561)},
                   {Group(" O&verride input format: ",
                          {{Label("Rate (11025, etc):", 569), NumberField(570, kNumberWidth)},
                           {Check(571, "Treat as 8-bit/mono")},
                           {Check(572, "Treat as 8-bit/stereo")},
                           {Check(573, "Treat as 16-bit/mono")},
                           {Check(574, "Treat as 16-bit/stereo")}},
                          568)}});

    DialogLayout layout;
    layout.templateName = "TAVICONV";
    layout.caption = "Tavi Converter";
    layout.width = 421;
    layout.height = 319;
    // 502 opens the output type menu, and 503 is the 'O' overwrite check.
    layout.rows = {
        {Group(" &Output file info: ", {{Field(500), Button(501, "Browse...", kBrowseWidth),
                                         Button(502, "Output type...", kBrowseWidth + 10)},
                                        {Check(503, "Automatic overwrite?")}})},
        {video, audio},
    };
    // 600-602 are the same Defaults, Help and How buttons as in the compressor templates.
    layout.buttons = {{kOk, "C&onvert"},
                      {kCancel, "Cancel"},
                      {600, "&Defaults"},
                      {601, "&Help"},
                      {602, "Ho&w do I?"}};
    // The same icon as the Tavi compressor template.
    layout.icons = {{100, "QELVID"}};
    return layout;
}

}  // namespace qel::launcher::dialogs
