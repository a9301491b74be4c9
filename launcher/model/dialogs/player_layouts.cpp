// The templates "TAVIPLAY", "ZRVPLAY" and "QEL2EXE".
#include "dialog_layouts.h"
#include "layout_parts.h"

namespace qel::launcher::dialogs {

namespace {

using Rows = std::vector<std::vector<ControlSpec>>;

// Rows shared by both players. PlayerDialog reads and writes these checks and fields as "/l" and
// "/f", and each check enables its field.
Rows LoopAndRateRows() {
    return {{Check(500, "Loop the playback (blank for infinite):"), NumberField(501, kNumberWidth)},
            {Check(502, "Use this frame rate (blank for fast):"), Field(503, kNumberWidth)}};
}

// 519 to 522 hold "/x", "/y", "/w" and "/h" in both players.
ControlSpec PositionPanel() {
    return Panel({{Label("Left:"), NumberField(519, kNumberWidth), Label("Top:"),
                   NumberField(520, kNumberWidth), Label("Width:"), NumberField(521, kNumberWidth),
                   Label("Height:"), NumberField(522, kNumberWidth)}});
}

// 529 to 531 are bits 0 to 2 of "/u", in this order.
ControlSpec DisableGroup() {
    return Group(" Dis&able: ", {{Check(529, "Pause (space bar)")},
                                 {Check(530, "Skip to next (period)")},
                                 {Check(531, "Cancel (escape)")}});
}

// Field 518 holds "/m" in both players and is 10 units wider than the other number fields.
ControlSpec ReadSpeedRow() {
    return Panel({{Label("Simulate this read speed (bytes/sec - 300000 for 2x CD-ROM):"),
                   NumberField(518, kNumberWidth + 10)}});
}

// The ids match the constants in PlayerDialog. 601 is Make EXE here, but it is Help in QEL2EXE.
std::vector<ButtonSpec> PlayerButtons() {
    return {{kOk, "&Play"},     {kCancel, "&Cancel"}, {604, "Set as &Quick"}, {601, "Make &EXE"},
            {600, "&Defaults"}, {602, "&Help"},       {603, "Ho&w do I?"}};
}

}  // namespace

DialogLayout TaviPlayLayout() {
    // The shared loop and rate rows come first, and each Tavi row is appended after them in list
    // order.
    Rows playback = LoopAndRateRows();
    // The index of 509 becomes the units of "/d" and the index of 510 its hundreds. The depth
    // entries are stored by position, so "at 8-bits" is index 3. The index of 511 goes to "/b".
    for (auto row :
         Rows{{Check(504, "Show a playback summary")},
              {Check(505, "Show runtime playback statistics")},
              {Check(506, "Don't skip frames")},
              {Check(507, "Don't pause when focus is lost")},
              {Check(508, "Clear outside window to black")},
              {Check(523, "Hide Windows mouse cursor in the Tavi window")},
              {Label("Full-screen:"),
               Panel({{Combo(509, {"Don't switch to full screen.", "320x200 full screen.",
                                   "320x240 full screen.", "320x400 full screen.",
                                   "400x300 full screen.", "480x360 full screen.",
                                   "512x384 full screen.", "640x400 full screen.",
                                   "640x480 full screen.", "800x600 full screen.",
                                   "960x720 full screen.", "1024x768 full screen.",
                                   "1152x852 full screen.", "1280x1024 full screen."}),
                       Combo(510, {"at 16-bits", "at 24-bits", "at 32-bits", "at 8-bits"}, 60)}})},
              {Label("Blitting style:"),
               Combo(511, {"Choose blitting style automatically.",
                           "DirectDraw to primary surface (best quality, very fast)",
                           "DIB Section (best quality, most compatible)", "DirectDraw YV12 overlay",
                           "DirectDraw YUY2 overlay", "DirectDraw UYVY overlay",
                           "DirectDraw YV12 off-screen", "DirectDraw YUY2 off-screen",
                           "DirectDraw UYVY off-screen", "DirectDraw RGB video memory off-screen",
                           "DirectDraw RGB system memory off-screen"})}})
        playback.push_back(row);

    DialogLayout layout;
    layout.templateName = "TAVIPLAY";
    layout.caption = "Advanced Tavi Player";
    layout.width = 326;
    layout.height = 354;
    // The first row's group uses the whole width; the third row holds three groups.
    layout.rows = {
        {Group(" Playback &options: ", playback)},
        {Group(" &File buffering: ", {{Check(514, "Preload the entire file into memory")},
                                      {Check(515, "Don't use multi-threaded I/O")},
                                      {Check(517, "Don't fill in open")},
                                      {Panel({{Label("Memory for read ahead buffer (in bytes):"),
                                               NumberField(516, kNumberWidth + 10)}})},
                                      {ReadSpeedRow()}})},
        {Group(" &Sound options: ",
               {{Label("Play this sound track number:"), NumberField(512, kNumberWidth)}}),
         Group(" Window St&yle: ", {{Option(526, "Title bar and border", 526)},
                                    {Option(527, "Thick border / no title bar", 526)},
                                    {Option(528, "No title bar or border", 526)},
                                    {Check(576, "Always on top?")}}),
         DisableGroup()},
        {Group(
            " Scree&n position and scaling: ",
            {{PositionPanel()},
             {Panel({{Label("Decompression scaling options:"),
                      Combo(537, {"As file was compressed", "2x height doubled",
                                  "2x height interlaced", "2x width doubled",
                                  "2x width and height doubled", "2x width and height interlaced",
                                  "1x interlaced for slow machines", "Force no scaling"})}})},
             {Check(524, "Display as grayscale (faster)")}})},
    };
    // Same button set and ids as the Zarvel player.
    layout.buttons = PlayerButtons();
    // Slot 100 holds the Tavi video icon; the Zarvel template uses "ZRVVID".
    layout.icons = {{100, "QELVID"}};
    return layout;
}

DialogLayout ZrvPlayLayout() {
    // Zarvel rows: 509 goes straight to "/d", 511 fills the low bits of "/v", check 510 sets its
    // bits 7 and 8, and 532 goes to "/r".
    Rows playback = LoopAndRateRows();
    for (auto row : Rows{{Check(504, "Show a playback summary")},
                         {Check(505, "Show frame numbers in caption")},
                         {Check(506, "Don't skip frames")},
                         {Check(507, "Don't pause when focus is lost")},
                         {Label("Resolution:"),
                          Combo(509, {"Current", "640x400", "640x480", "800x600", "1024x768"})},
                         {Label("Blitting style:"),
                          Combo(511, {"Choose automatically", "320x240 DispDIB", "320x200 DispDIB",
                                      "Standard DIBs", "DIBSection or WinG"})},
                         {Check(510, "No blit acceleration")},
                         {Label("Palette control:"),
                          Combo(532, {"Remap if necessary", "Remap to system", "Never remap"})}})
        playback.push_back(row);

    DialogLayout layout;
    layout.templateName = "ZRVPLAY";
    layout.caption = "Advanced Zarvel Player";
    layout.width = 326;
    layout.height = 334;
    // Here 512 holds "/t" as a track mask, 513 and 535 are "/z" and "/o", 534 is the extra
    // thin-border style (2), 533 fills bits 7 and 8 of "/v", and 537 holds "/a" directly.
    layout.rows = {
        {Group(" Playback &options: ", playback)},
        {Group(" &File buffering: ",
               {{Check(514, "Preload the entire file into memory")},
                {Check(517, "Fill read ahead on file open")},
                {Panel({{Label("Total memory to use for the read ahead buffer (in bytes):"),
                         NumberField(516, kNumberWidth + 10)}})},
                {ReadSpeedRow()}})},
        {Group(" &Sound options: ",
               {{Label("Play tracks (masked):"), NumberField(512, kNumberWidth)},
                {Check(513, "Use DirectSound")},
                {Check(535, "Sound only")}}),
         Group(" Window St&yle: ", {{Option(526, "Title bar and border", 526)},
                                    {Option(527, "Thick border / no title bar", 526)},
                                    {Option(534, "Thin border / no title bar", 526)},
                                    {Option(528, "No title bar or border", 526)},
                                    {Check(576, "Always on top?")}}),
         DisableGroup()},
        {Group(" Scree&n position and scaling: ",
               {{PositionPanel()},
                {Panel({{Label("On 2x zoom:"),
                         Combo(533, {"Doubled pixels", "Interlaced pixels", "Smoothed pixels"}),
                         Label("Height scale:"),
                         Combo(537, {"As compressed", "Height interlaced", "Height doubled",
                                     "Force no scaling"})}})}})},
    };
    // Same buttons as the Tavi player, including Set as Quick and Make EXE.
    layout.buttons = PlayerButtons();
    layout.icons = {{100, "ZRVVID"}};
    return layout;
}

// Template for the EXE compiler, with no Defaults or Set as Quick button. Options 507 to 509 form
// one set keyed by 507.
DialogLayout Qel2ExeLayout() {
    DialogLayout layout;
    layout.templateName = "QEL2EXE";
    layout.caption = "QEL Video to EXE Compiler...";
    layout.width = 323;
    layout.height = 161;
    layout.rows = {
        {Group(" &Video files to compile: ",
               {{Field(500), Button(501, "Browse...", kBrowseWidth)}})},
        {Group(" &Output file info: ", {{Field(502), Button(503, "Browse...", kBrowseWidth)},
                                        {Check(504, "Automatic overwrite?")}})},
        {Group(" Com&pile info: ",
               {{Label("Compile using what player switches:"), Field(505)},
                {Label("Compile for:"),
                 Panel({{Option(507, "Win 95, Win 98, or Win NT", 507),
                         Option(508, "Windows 3.1", 507), Option(509, "MS-DOS ", 507),
                         Button(506, "List...", kBrowseWidth - 10)}})}})},
    };
    layout.buttons = {{kOk, "Co&mpile"}, {kCancel, "Cancel"}, {601, "&Help"}, {602, "Ho&w do I?"}};
    // Both video icons are listed, since the compiler takes either format.
    layout.icons = {{100, "QELVID"}, {101, "ZRVVID"}};
    return layout;
}

}  // namespace qel::launcher::dialogs
