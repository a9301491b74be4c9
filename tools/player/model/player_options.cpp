/*
 * Turns the program's arguments into PlayerOptions. Each argument is a help request, --no-dialogs,
 * a switch or a file name, and isSwitch decides which from the letter table kLetters and each
 * letter's kind of value. The switches are joined into one line and read by SwitchReader, which
 * takes them off the line letter by letter, checks each value with valueFits, applies it through
 * apply, and refuses anything left over. When /! is given, the quick-play settings are read first
 * into the same options, so the command line overrides them. Switches that are accepted but do
 * nothing here become notes through addNotes.
 */
#include "player_options.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "qelutil_switches.h"

namespace qel::player {
namespace {

// Decides both what isSwitch accepts as a switch and which message SwitchReader gives when a value
// does not fit.
enum class Kind {
    Flag,      // no value
    Count,     // nothing or a whole number
    Rate,      // nothing or a rational number (25, 29.97, 30000;1001)
    Unsigned,  // a whole number
    Signed,    // a whole number, maybe negative
};

struct Letter {
    char letter;  // upper case
    Kind kind;
};

// Every letter of a player switch, in the order readAll takes them off the line; a letter absent
// here stays on the line and is refused as not understood.
constexpr Letter kLetters[] = {
    {'L', Kind::Count},    {'F', Kind::Rate},     {'S', Kind::Flag},     {'Q', Kind::Flag},
    {'N', Kind::Flag},     {'J', Kind::Flag},     {'P', Kind::Flag},     {'K', Kind::Flag},
    {'G', Kind::Flag},     {'R', Kind::Flag},     {'C', Kind::Flag},     {'I', Kind::Unsigned},
    {'X', Kind::Signed},   {'Y', Kind::Signed},   {'W', Kind::Unsigned}, {'H', Kind::Unsigned},
    {'A', Kind::Unsigned}, {'E', Kind::Unsigned}, {'M', Kind::Unsigned}, {'T', Kind::Unsigned},
    {'U', Kind::Unsigned}, {'D', Kind::Unsigned}, {'B', Kind::Unsigned}, {'!', Kind::Flag},
    {'#', Kind::Unsigned},
};

// The switches without a value and the options they turn on.
constexpr std::pair<char, bool PlayerOptions::*> kFlags[] = {
    {'S', &PlayerOptions::summary},      {'Q', &PlayerOptions::statistics},
    {'N', &PlayerOptions::noSkip},       {'J', &PlayerOptions::playUnfocused},
    {'P', &PlayerOptions::preload},      {'K', &PlayerOptions::singleThreadedReading},
    {'G', &PlayerOptions::noFillOnOpen}, {'R', &PlayerOptions::blackOutside},
    {'C', &PlayerOptions::hideCursor},   {'!', &PlayerOptions::quickPlay},
};

const Letter *findLetter(char c) {
    // Letters match in either case, so /L and /l are the same switch; '!' and '#' pass unchanged.
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (const Letter &l : kLetters)
        if (l.letter == c) return &l;
    return nullptr;
}

bool allDigits(std::string_view text) {
    // An empty text is not a number, so Unsigned and Signed switches need at least one digit.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A whole number of at most 10 digits that fits 32 bits.
bool fitsUnsigned(std::string_view text) {
    // The 10-digit limit keeps strtoull in range before the 32-bit check: 4294967295 fits,
    // 4294967296 does not.
    return allDigits(text) && text.size() <= 10 &&
           std::strtoull(std::string(text).c_str(), nullptr, 10) <= 0xFFFFFFFFull;
}

bool fitsSigned(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (!allDigits(digits) || digits.size() > 10) return false;
    const unsigned long long magnitude = std::strtoull(std::string(digits).c_str(), nullptr, 10);
    // A minus sign allows one more: -2147483648 fits and 2147483648 does not; '-' alone fails
    // because it has no digits.
    return magnitude <= (negative ? 0x80000000ull : 0x7FFFFFFFull);
}

// Digits with at most one '.', optionally ";" and a second such number.
bool fitsRational(std::string_view text) {
    const size_t semicolon = text.find(';');
    const auto number = [](std::string_view part) {
        bool digit = false, dot = false;
        for (char c : part) {
            if (c >= '0' && c <= '9') {
                digit = true;
            } else if (c == '.' && !dot) {
                dot = true;
            } else {
                return false;
            }
        }
        // Each part needs a digit and at most 12 characters, so '.', '29.9.7' and '30000;' are
        // refused while '29.97' and '30000;1001' pass.
        return digit && part.size() <= 12;
    };
    if (semicolon == std::string_view::npos) return number(text);
    return number(text.substr(0, semicolon)) && number(text.substr(semicolon + 1));
}

bool valueFits(Kind kind, std::string_view value) {
    switch (kind) {
        case Kind::Flag:
            return value.empty();
        case Kind::Count:
            // Count and Rate also accept nothing, because /l and /f alone have meanings of their
            // own.
            return value.empty() || fitsUnsigned(value);
        case Kind::Rate:
            return value.empty() || fitsRational(value);
        case Kind::Unsigned:
            return fitsUnsigned(value);
        case Kind::Signed:
            return fitsSigned(value);
    }
    return false;
}

bool isRegularFile(const std::string &name) {
    struct stat info {};
    return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Whether an argument is one switch of the player.
bool isSwitch(const std::string &arg) {
    // An argument naming an existing regular file is a name even when it looks like a switch, such
    // as a file at the path /k; so is anything with an unknown letter or a value that does not
    // fit.
    if (arg.size() < 2 || arg[0] != '/' || isRegularFile(arg)) return false;
    const Letter *letter = findLetter(arg[1]);
    return letter && valueFits(letter->kind, std::string_view(arg).substr(2));
}

std::string lower(char c) {
    // Used only in messages, so that switches appear in lower case, as the help writes them.
    return std::string(1, c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
}

// Reads the switches of one switch string into options; the later of two
// equal switches wins, and switches absent from the string leave their
// option as it was.
class SwitchReader {
public:
    SwitchReader(std::string_view text, PlayerOptions &options, std::string &error)
        : line_(text.begin(), text.end()), options_(options), error_(error) {
        // The reader works on a NUL-terminated copy, since the switch functions take C strings and
        // take switches off the line they are given.
        line_.push_back('\0');
    }

    bool readAll(const char *origin) {
        for (const Letter &letter : kLetters) {
            std::string value;
            // Each occurrence of the letter is applied as it is taken, so of two equal switches
            // the one applied last stands; the loop ends only when take finds no more, so it
            // relies on each find leaving line_.
            while (take(letter.letter, value)) {
                if (!valueFits(letter.kind, value))
                    return refuse("/" + lower(letter.letter) + value + " in " + origin + ": " +
                                  expected(letter.kind));
                if (!apply(letter.letter, value)) {
                    error_ += std::string(" (in ") + origin + ")";
                    return false;
                }
            }
        }
        // Once every known letter has been taken, whatever Trim leaves, such as /z or stray text,
        // is refused.
        Trim(line_.data());
        if (line_[0] != '\0')
            return refuse(std::string("not understood in ") + origin + ": " + line_.data());
        return true;
    }

private:
    static const char *expected(Kind kind) {
        switch (kind) {
            case Kind::Flag:
                return "this switch takes no value";
            case Kind::Count:
                return "the value must be a whole number or nothing";
            case Kind::Rate:
                return "the value must be a frame rate (25, 29.97, 30000;1001) or nothing";
            case Kind::Unsigned:
                return "the value must be a whole number";
            case Kind::Signed:
                return "the value must be a whole number, maybe negative";
        }
        return "";
    }

    // Takes "/X" and its value off the line through the switch readers.
    bool take(char letter, std::string &value) {
        // One byte longer than the line, so any value found fits in out.
        std::vector<char> out(line_.size() + 1, '\0');
        // The value form is tried before the bare form; a bare switch gives an empty value, which
        // valueFits then judges by kind.
        if (GetSwitchStr(line_.data(), letter, out.data(), nullptr)) {
            value = out.data();
            return true;
        }
        if (GetSwitch(line_.data(), letter)) {
            value.clear();
            return true;
        }
        return false;
    }

    bool refuse(const std::string &text) {
        error_ = text;
        return false;
    }

    static uint32_t number(const std::string &value) {
        // Values reach here only after valueFits, so they already fit 32 bits.
        return uint32_t(std::strtoull(value.c_str(), nullptr, 10));
    }

    bool apply(char letter, const std::string &value) {
        PlayerOptions &o = options_;
        // Flags can only be turned on; no switch turns one off.
        for (const auto &[flagLetter, flag] : kFlags)
            if (letter == flagLetter) {
                o.*flag = true;
                return true;
            }
        switch (letter) {
            case 'L':
                // /l alone gives 0, without end; /l0 becomes 1, so the list always plays at least
                // once.
                o.loops = value.empty() ? 0 : std::max<uint32_t>(number(value), 1);
                return true;
            case 'F':
                return applyRate(value);
            case 'I': {
                // /i101 is always on top with style 1; /i250 is always on top (250/100 is 2) and,
                // since 50 is above 2, takes the title-and-border style.
                const uint32_t i = number(value);
                o.alwaysOnTop = i / 100 != 0;
                o.windowStyle = i % 100 <= 2 ? WindowStyle(i % 100) : WindowStyle::TitleAndBorder;
                return true;
            }
            // fitsSigned has already checked the range, so the cast to int32_t keeps the value.
            case 'X':
            case 'Y':
                (letter == 'X' ? o.x : o.y) = int32_t(std::strtol(value.c_str(), nullptr, 10));
                return true;
            case 'W':
            case 'H': {
                // Sizes over 16384 are refused, and 0 leaves the size unset.
                const uint32_t size = number(value);
                if (size > 16384)
                    return refuse("/" + lower(letter) + value + ": at most 16384 pixels");
                (letter == 'W' ? o.width : o.height) =
                    size == 0 ? std::nullopt : std::optional<uint32_t>(size);
                return true;
            }
            case 'A': {
                const uint32_t a = number(value);
                // /a105 is mode 5 in grayscale; /a8 and /a200 are refused.
                if (a % 100 > 7 || a / 100 > 1)
                    return refuse("/a" + value +
                                  ": the scaling mode is 0 to 7, plus 100 for grayscale");
                o.pictureMode = PictureMode(a % 100);
                o.grayscale = a / 100 == 1;
                return true;
            }
            case 'E':
                o.readAhead = number(value);
                return true;
            case 'M':
                o.readSpeed = number(value);
                return true;
            case 'T':
                o.soundTrack = number(value);
                return true;
            case 'U':
                // The keys are bits (1, 2 and 4), so any sum from 0 to 7 is a valid set of keys.
                if (number(value) > 7)
                    return refuse("/u" + value +
                                  ": the keys to disable add up to at most 7 "
                                  "(1 space, 2 period, 4 escape)");
                o.disabledKeys = number(value);
                return true;
            case 'D': {
                const uint32_t d = number(value);
                // /d209 is full screen 9 at depth 2; /d14 and /d400 are refused.
                if (d % 100 > 13 || d / 100 > 3)
                    return refuse("/d" + value +
                                  ": the full-screen choice is 0 to 13, plus 100 times the "
                                  "depth (0 to 3)");
                o.fullScreen = d % 100;
                o.fullScreenDepth = d / 100;
                return true;
            }
            case 'B':
                o.blitStyle = number(value);
                return true;
            case '#':
                o.owner = number(value);
                return true;
        }
        return refuse("unknown switch /" + lower(letter));
    }

    bool applyRate(const std::string &value) {
        PlayerOptions &o = options_;
        int32_t num = 0, den = 1;
        // atofr turns the text into a numerator and a denominator; with no value they stay 0 and
        // 1.
        if (!value.empty()) atofr(value.c_str(), &num, &den);
        if (num <= 0 || den <= 0) {  // "/f" alone, or a rate of 0: as fast as possible
            o.rateMode = RateMode::Fast;
            return true;
        }
        // The limit is checked on the quotient, so a large numerator with a large denominator can
        // pass.
        if (double(num) / den > 1000)
            return refuse("/f" + value + ": at most 1000 frames per second");
        o.rateMode = RateMode::Fixed;
        o.rateNum = uint32_t(num);
        o.rateDen = uint32_t(den);
        return true;
    }

    std::vector<char> line_;
    PlayerOptions &options_;
    std::string &error_;
};

void addNotes(PlayerOptions &o) {
    // Notes go with options that are accepted but can't be honoured here, so playback can tell
    // about them without failing.
    if (o.fullScreen != 0)
        o.notes.push_back(std::string("/d asks for ") + FullScreenName(o.fullScreen) + " " +
                          DepthName(o.fullScreenDepth) +
                          "; display modes cannot be switched here, so the picture fills the "
                          "screen at its present resolution and depth");
    if (o.blitStyle != 0)
        o.notes.push_back("/b (blitting style) has no meaning here and is ignored");
    if (o.rateMode != RateMode::File)
        o.notes.push_back(o.rateMode == RateMode::Fast
                              ? "/f alone plays as fast as the pictures decode, without sound"
                              : "/f plays at the rate given, without sound");
}

}  // namespace

ParsedArguments ParsePlayerArguments(const std::vector<std::string> &args,
                                     const QuickPlaySource &quickPlay) {
    ParsedArguments result;
    PlayerOptions &o = result.options;
    std::string switches;
    for (const std::string &arg : args) {
        // A help request anywhere ends parsing at once, and every other argument is ignored.
        if (arg == "--help" || arg == "-h" || arg == "/?") {
            result.help = true;
            return result;
        }
        if (arg == "--no-dialogs") {
            o.dialogs = false;
        } else if (isSwitch(arg)) {
            // The switches are gathered into one space-separated line so that one reader sees them
            // all together; empty arguments are dropped.
            switches += ' ';
            switches += arg;
        } else if (!arg.empty()) {
            o.names.push_back(arg);
        }
    }
    // "/!" is looked for first: the stored switches come under the given ones.
    {
        // A copy is probed, so the real switch line is still whole when it is read below.
        std::vector<char> probe(switches.begin(), switches.end());
        probe.push_back('\0');
        // Without a quick-play source, /! is still read but adds nothing.
        if (GetSwitch(probe.data(), '!') && quickPlay) {
            const std::string stored = quickPlay();
            // Reading the stored line first means any switch also on the command line is applied
            // over it; the first error stops parsing, with result.error set.
            if (!SwitchReader(stored, o, result.error).readAll("the quick-play settings"))
                return result;
        }
    }
    if (!SwitchReader(switches, o, result.error).readAll("the command line")) return result;
    // Names are checked after the switches, so a bad switch is reported before a missing name.
    if (o.names.empty()) {
        result.error = "no Tavi file to play was given";
        return result;
    }
    addNotes(o);
    return result;
}

const char *FullScreenName(uint32_t index) {
    static const char *const names[] = {
        "no full screen", "320x200", "320x240", "320x400", "400x300",  "480x360",  "512x384",
        "640x400",        "640x480", "800x600", "960x720", "1024x768", "1152x852", "1280x1024"};
    // Indexes out of range give a general text; apply keeps the full-screen choice to 0 to 13.
    return index < std::size(names) ? names[index] : "an unknown resolution";
}

const char *DepthName(uint32_t index) {
    static const char *const names[] = {"at 16 bits", "at 24 bits", "at 32 bits", "at 8 bits"};
    // The same holds for the depth, which apply keeps to 0 to 3.
    return index < std::size(names) ? names[index] : "at an unknown depth";
}

// The help describes every letter in kLetters, so a switch added there belongs in this text too.
const char *PlayerHelpText() {
    return "TaviPlay: plays Tavi files, one after another, at their frame rate with sound.\n"
           "\n"
           "  TaviPlay \"file.tav\" [\"more.tav\" ...] [switches]\n"
           "\n"
           "Switches (the launcher's player dialog writes them; letters in either case):\n"
           "  /l<n>   play the list n times in all; /l alone without end\n"
           "  /f<r>   show the pictures at r frames per second (25, 29.97, 30000;1001),\n"
           "          without sound; /f alone: as fast as they decode\n"
           "  /s      show a summary at the end: frames shown and skipped, waits for\n"
           "          data, average data rate\n"
           "  /q      show runtime statistics over the picture\n"
           "  /n      don't skip frames when the picture falls behind the sound\n"
           "  /j      don't pause when the window loses the focus\n"
           "  /p      read the whole file before playing it\n"
           "  /k      read ahead on the playing thread instead of a reading thread\n"
           "  /g      don't fill the read-ahead buffer when a file is opened\n"
           "  /r      clear the screen outside the window to black\n"
           "  /c      hide the mouse cursor over the window\n"
           "  /i<n>   window style: 0 title bar and border, 1 thick border without title\n"
           "          bar, 2 no title bar or border; plus 100: always on top\n"
           "  /x<n>   left edge of the window, in pixels\n"
           "  /y<n>   top edge of the window, in pixels\n"
           "  /w<n>   width of the window (the picture is scaled to fit it)\n"
           "  /h<n>   height of the window; one of /w and /h keeps the picture's shape\n"
           "  /a<n>   scaling: 0 as the file was compressed, 1 2x height doubled,\n"
           "          2 2x height interlaced, 3 2x width doubled, 4 2x width and height\n"
           "          doubled, 5 2x width and height interlaced, 6 1x interlaced,\n"
           "          7 no scaling; plus 100: display as grayscale\n"
           "  /d<n>   full screen (1 to 13: 320x200 ... 1280x1024, plus 100 times the\n"
           "          depth 0 to 3); the display mode is not switched here: the picture\n"
           "          fills the screen at its present resolution\n"
           "  /t<n>   play sound track n (from 1); /t0 plays without sound\n"
           "  /u<n>   disable keys: 1 pause (space), 2 skip to the next file (period),\n"
           "          4 cancel (escape); add them up\n"
           "  /e<n>   read-ahead buffer in bytes (default 1048576)\n"
           "  /m<n>   simulate a read speed of n bytes per second (300000 for a 2x\n"
           "          CD-ROM): playback waits whenever the data could not have arrived\n"
           "  /b<n>   blitting style: accepted and ignored\n"
           "  /!      add the quick-play settings stored by the launcher\n"
           "  /#<n>   the launcher's window: accepted\n"
           "\n"
           "Keys: space pauses and resumes, period skips to the next file, escape stops.\n"
           "Without a sound server the files play silently with the same timing.\n"
           "  --no-dialogs  errors and the summary go to the terminal only\n"
           "  --help        this text\n";
}

}  // namespace qel::player
