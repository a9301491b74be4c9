// TaviPlay's command line: the names of the Tavi files to play, in order,
// and the switches the launcher's player dialog writes:
//   TaviPlay "a.tav" "b.tav" /l3 /s /q /i101 /a103 /m300000 /! /#1234
// Every argument is either a switch of the form the player reads ("/" and a
// letter it knows, with a value of the right form) or a file name; a name
// that is an existing file is always a name, so a path such as "/x1" or
// "/work/clip.tav" is never taken for a switch. "/!" adds the quick-play
// switches stored by the launcher; switches on the command line win.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qel::player {

// "/i" mod 100.
enum class WindowStyle : uint32_t {
    TitleAndBorder = 0,
    ThickBorderNoTitle = 1,
    NoTitleNoBorder = 2
};

// "/a" mod 100: the entries of the dialog's "Decompression scaling options:".
enum class PictureMode : uint32_t {
    AsCompressed = 0,
    HeightDoubled = 1,
    HeightInterlaced = 2,
    WidthDoubled = 3,
    BothDoubled = 4,
    BothInterlaced = 5,
    Interlaced1x = 6,
    NoScaling = 7,
};

enum class RateMode {
    File,   // the file's own frame rate
    Fixed,  // "/f" with a rate: pictures at that rate, without sound
    Fast,   // "/f" alone: every picture as soon as it is decoded, without sound
};

inline constexpr uint64_t kDefaultReadAhead = 1u << 20;

// Bits of "/u".
inline constexpr uint32_t kDisablePause = 1, kDisableSkip = 2, kDisableCancel = 4;

struct PlayerOptions {
    std::vector<std::string> names;
    uint32_t loops = 1;  // /l: times the list is played; 0 without end
    RateMode rateMode = RateMode::File;
    uint32_t rateNum = 0, rateDen = 1;                      // /f with a rate
    bool summary = false;                                   // /s
    bool statistics = false;                                // /q
    bool noSkip = false;                                    // /n
    bool playUnfocused = false;                             // /j
    bool preload = false;                                   // /p
    bool singleThreadedReading = false;                     // /k
    bool noFillOnOpen = false;                              // /g
    bool blackOutside = false;                              // /r
    bool hideCursor = false;                                // /c
    WindowStyle windowStyle = WindowStyle::TitleAndBorder;  // /i
    bool alwaysOnTop = false;                               // /i + 100
    std::optional<int32_t> x, y;                            // /x /y
    std::optional<uint32_t> width, height;                  // /w /h
    PictureMode pictureMode = PictureMode::AsCompressed;    // /a
    bool grayscale = false;                                 // /a + 100
    uint32_t fullScreen = 0;       // /d mod 100: 0 in a window, else the resolution asked for
    uint32_t fullScreenDepth = 0;  // /d / 100
    uint32_t soundTrack = 1;       // /t: from 1; 0 without sound
    uint32_t disabledKeys = 0;     // /u
    uint64_t readAhead = kDefaultReadAhead;  // /e: bytes
    uint64_t readSpeed = 0;                  // /m: bytes per second; 0 as fast as the disk
    uint32_t blitStyle = 0;                  // /b: accepted, no meaning here
    bool quickPlay = false;                  // /!
    int64_t owner = 0;                       // /#
    bool dialogs = true;  // false (--no-dialogs): errors and summary on the terminal only
    // What a switch asks for that this platform does not do.
    std::vector<std::string> notes;
};

struct ParsedArguments {
    PlayerOptions options;
    bool help = false;  // --help, -h or /?
    std::string error;  // empty when the command line is understood
};

// The quick-play switches (the launcher's "TaviQuickPlay"), read only when
// "/!" is given.
using QuickPlaySource = std::function<std::string()>;

// args: the arguments after the program name.
ParsedArguments ParsePlayerArguments(const std::vector<std::string> &args,
                                     const QuickPlaySource &quickPlay);

// The resolutions of "/d" (index 1 to 13) and the depths (index 0 to 3).
const char *FullScreenName(uint32_t index);
const char *DepthName(uint32_t index);

// The --help text.
const char *PlayerHelpText();

}  // namespace qel::player
