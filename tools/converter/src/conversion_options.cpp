/*
 * Reads TaviConv's command line into ConversionOptions. The first two arguments are always the
 * input and output names, and the output's extension chooses PNG or WAV. The remaining arguments
 * are joined into one NUL-terminated line, which Reader passes to the qelutil switch functions
 * letter by letter, keeping only the first error. The groups are read in a fixed order: numbers,
 * refused switches, palette switches, then plain flags. Whatever text is still on the line after
 * that is refused, and the checks on the whole combination come last.
 */
#include "conversion_options.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "qelutil_switches.h"

namespace taviconv {
namespace {

// The default passed to GetSwitchNum. An absent switch returns this value, so it can be told apart
// from any value a user could type, including -1.
constexpr int32_t kUnset = INT32_MIN;

// HasExtension's result is used as the extension text when it is non-null. Lowercasing lets ".PNG"
// match ".png".
std::string lowerExtension(const std::string &name) {
    const char *dot = HasExtension(name.c_str());
    std::string extension = dot ? dot : "";
    for (char &c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// The switches after the names as one string; a switch value holding blanks
// is put in double quotes, as it stood on the launcher's command line.
std::string joinSwitches(int argc, const char *const *argv) {
    // argv[1] and argv[2] are the names, so switches start at argv[3].
    std::string text;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        // "/xfoo bar" becomes /x"foo bar". A value already starting with a quote, or a switch
        // without a value, is left alone.
        if (arg.size() > 2 && arg[0] == '/' && arg.find_first_of(" \t") != std::string::npos &&
            arg[2] != '"')
            arg = arg.substr(0, 2) + "\"" + arg.substr(2) + "\"";
        text += ' ';
        text += arg;
    }
    return text;
}

// A switch whose value is text: true when present.
bool takeText(std::vector<char> &line, char letter, std::string &value) {
    // One byte longer than the whole line, so any value fits in the buffer.
    std::vector<char> out(line.size() + 1, '\0');
    if (!GetSwitchStr(line.data(), letter, out.data(), nullptr)) return false;
    value = out.data();
    return true;
}

struct Reader {
    std::vector<char> line;
    std::string error;

    int32_t number(char letter) { return GetSwitchNum(line.data(), letter, kUnset); }
    bool flag(char letter) { return GetSwitch(line.data(), letter) != 0; }
    bool text(char letter) {
        std::string ignored;
        return takeText(line, letter, ignored);
    }
    // Only the first message is kept. Returning false lets callers write "return r.refuse(...)".
    bool refuse(const std::string &text) {
        if (error.empty()) error = text;
        return false;
    }
};

bool readNumbers(Reader &r, ConversionOptions &o) {
    // With no /#, the owner is 0, and main then uses the terminal instead of a window.
    o.owner = r.number('#');
    if (o.owner == kUnset) o.owner = 0;
    const int32_t first = r.number('S'), last = r.number('E');
    if (first != kUnset) {
        if (first < 0) return r.refuse("/s (start frame) must be 0 or more");
        o.firstFrame = first;
    }
    if (last != kUnset) {
        if (last < 0) return r.refuse("/e (end frame) must be 0 or more");
        o.lastFrame = last;
    }
    // Checked only when both are given. An equal start and end is allowed and gives a single
    // frame.
    if (o.firstFrame >= 0 && o.lastFrame >= 0 && o.lastFrame < o.firstFrame)
        return r.refuse("/e (end frame) lies before /s (start frame)");
    // Each entry holds a reference to its field in the options, so one loop reads all four crop
    // switches. A value is stored only after the check for negatives.
    const struct {
        char letter;
        uint32_t &value;
        const char *name;
    } crops[] = {{'X', o.cropX, "/x (left)"},
                 {'Y', o.cropY, "/y (top)"},
                 {'W', o.cropWidth, "/w (width)"},
                 {'H', o.cropHeight, "/h (height)"}};
    for (const auto &crop : crops) {
        const int32_t value = r.number(crop.letter);
        if (value == kUnset) continue;
        if (value < 0) return r.refuse(std::string(crop.name) + " must be 0 or more");
        crop.value = static_cast<uint32_t>(value);
    }
    const int32_t start = r.number('J'), end = r.number('K');
    if (start != kUnset) {
        if (start < 0) return r.refuse("/j (start at ms) must be 0 or more");
        o.soundStartMs = start;
    }
    if (end != kUnset) {
        if (end < 0) return r.refuse("/k (end at ms) must be 0 or more");
        o.soundEndMs = end;
    }
    // The end must lie strictly after the start: /j1000 /k1000 is refused.
    if (o.soundStartMs >= 0 && o.soundEndMs >= 0 && o.soundEndMs <= o.soundStartMs)
        return r.refuse("/k (end at ms) must lie after /j (start at ms)");
    const int32_t rate = r.number('R'), bits = r.number('B'), channels = r.number('C');
    if (rate != kUnset) {
        if (rate < 1000 || rate > 192000)
            return r.refuse("/r (sample rate) must be 1000 to 192000, not " + std::to_string(rate));
        o.rate = static_cast<uint32_t>(rate);
    }
    if (bits != kUnset) {
        if (bits != 8 && bits != 16) return r.refuse("/b (sample bits) must be 8 or 16");
        o.bits = static_cast<uint32_t>(bits);
    }
    if (channels != kUnset) {
        if (channels != 1 && channels != 2) return r.refuse("/c (channels) must be 1 or 2");
        o.channels = static_cast<uint32_t>(channels);
    }
    const int32_t track = r.number('N');
    if (track != kUnset) {
        // -1 turns sound off, 0 chooses every track, and a positive number chooses one track.
        // Other negative values are refused. Whether the track exists is checked only once the
        // file is open.
        if (track < -1) return r.refuse("/n (input track) must be -1 (no sound), 0 or a track");
        o.sound = track != -1;
        o.track = track > 0 ? static_cast<uint32_t>(track) : 0;
    }
    return true;
}

// Switches of the dialog that do not apply to a Tavi input or to PNG and
// WAV output.
bool refuseUnsupported(Reader &r) {
    const struct {
        char letter;
        const char *text;
    } refused[] = {
        {'F',
         "/f (force frame rate) is not supported: PNG files and WAV files carry no frame rate"},
        {'A', "/a (adjust frame rate) is not supported: frames are neither added nor removed"},
        {'M', "/m (skip into the input sound) applies to sound files, not to a Tavi file"},
        {'G', "/g (override the input rate) applies to sound files, not to a Tavi file"},
        {'L', "/l (treat the input sound as) applies to sound files, not to a Tavi file"},
    };
    // Any of these switches, with or without a value, ends the reading with its message.
    for (const auto &switchText : refused)
        if (r.text(switchText.letter)) return r.refuse(switchText.text);
    return true;
}

// The 256-colour group's settings: they only matter without /z.
bool readPaletteSwitches(Reader &r, bool &any) {
    any = false;
    // The |= does not short-circuit, so every letter is read even after one has been found. This
    // group never fails.
    for (char letter : {'Q', 'I', '$', 'U', '&', 'D', 'T', 'P'}) any |= r.text(letter);
    return true;
}

}  // namespace

const char *usageText() {
    return "TaviConv: converts a Tavi file to numbered PNG pictures and/or WAV sound.\n"
           "\n"
           "  TaviConv input.tav output.png switches   pictures output0000.png, ... and the\n"
           "                                           sound as output.wav (output-2.wav, ...\n"
           "                                           for further tracks)\n"
           "  TaviConv input.tav output.wav switches   the sound only\n"
           "\n"
           "The first two arguments are the names, whatever they start with. An output name\n"
           "with a run of '?' (frame????.png) gives the place and width of the frame number.\n"
           "\n"
           "  /z        true-colour pictures (required: 256-colour output is not written)\n"
           "  /v        no pictures        /n-1  no sound\n"
           "  /n<t>     sound of track t only (counting from 1); /n0 or none: every track\n"
           "  /s<f> /e<f>  first and last frame (counting from 0; the sound follows them)\n"
           "  /x /y /w /h  crop the pictures: left, top, width, height\n"
           "  /j<ms> /k<ms>  sound from and to these times instead\n"
           "  /b8 /b16  sample bits      /c1 /c2  mono or stereo      /r<rate>  new sample rate\n"
           "  /o        overwrite existing outputs without asking\n"
           "  /#<n>     the launcher's window, which receives the final report\n"
           "\n"
           "/f, /a, /m, /g and /l are refused; the 256-colour settings (/q /i /$ /u /& /d /t\n"
           "/p) are taken without effect.\n";
}

bool readConversionOptions(int argc, const char *const *argv, ConversionOptions &options,
                           std::string &error) {
    // Resets the options so that defaults apply and nothing from an earlier call remains.
    options = ConversionOptions{};
    if (argc < 3) {
        error = "give the input and the output name (TaviConv input output switches; --help)";
        return false;
    }
    options.input = argv[1];
    options.output = argv[2];
    if (options.input.empty() || options.output.empty()) {
        error = "the input or the output name is empty";
        return false;
    }
    const std::string extension = lowerExtension(options.output);
    if (extension == ".png") {
        options.kind = OutputKind::Png;
    } else if (extension == ".wav") {
        options.kind = OutputKind::Wav;
        // A WAV output turns the pictures off; the sound setting is left as it is.
        options.pictures = false;
    } else {
        error = "output " + options.output + ": " +
                (extension.empty() ? std::string("no extension") : extension + " files") +
                " cannot be written; TaviConv writes PNG files (.png) and WAV files (.wav)";
        return false;
    }

    Reader r;
    const std::string switches = joinSwitches(argc, argv);
    // The switch functions work on a C string, so the line is stored with a terminating NUL.
    r.line.assign(switches.begin(), switches.end());
    r.line.push_back('\0');
    bool palette = false;
    // Stops at the first group that fails, and r.error holds that group's message.
    if (!readNumbers(r, options) || !refuseUnsupported(r) || !readPaletteSwitches(r, palette)) {
        error = r.error;
        return false;
    }
    options.overwrite = r.flag('O');
    const bool trueColour = r.flag('Z');
    if (r.flag('V')) options.pictures = false;
    // Trim works in place on the characters, so the string is then cut at the first NUL to match.
    std::string rest(r.line.data());
    Trim(rest.data());
    rest.resize(std::strlen(rest.c_str()));
    if (!rest.empty()) {
        error = "unknown or misplaced switches: " + rest;
        return false;
    }
    // Picture output needs /z; this is checked only after /v has had its chance to turn pictures
    // off.
    if (options.pictures && !trueColour) {
        error = "256-colour pictures are not written: add /z for true-colour PNG files";
        return false;
    }
    // The palette switches were accepted earlier; here they only leave a note.
    if (palette)
        options.notes.push_back("the 256-colour settings have no effect on true-colour pictures");
    // Comes last, after /v, /n and the extension have all had their effect.
    if (!options.pictures && !options.sound) {
        error = "nothing to convert: pictures are off (/v or a WAV output) and sound is off (/n-1)";
        return false;
    }
    return true;
}

}  // namespace taviconv
