/*
 * Reads TaviMix's command line: the first three arguments are always the video, sound and output
 * names, and the rest are joined into one mutable line that the switch readers scan. Each numeric
 * switch is range-checked as it is read, then cross-switch rules are checked, and whatever text is
 * left in the line is reported as unknown.
 */
#include "mix_options.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <vector>

#include "media/input/sound_input.h"
#include "qelutil_switches.h"

namespace qel::mixer {

namespace {

// INT32_MIN marks an absent switch, which is why the signed switches accept only INT32_MIN + 1 and
// above.
constexpr int32_t kUnset = INT32_MIN;

struct NumberSwitch {
    char letter;
    int32_t min, max;
    const char *meaning;
};

// Reads a numeric switch into value; false with a message when it is out of
// [min, max]. An absent switch leaves value as it is.
template <typename T>
bool readNumber(char *line, const NumberSwitch &s, T &value, std::string &error) {
    const int32_t number = GetSwitchNum(line, s.letter, kUnset);
    if (number == kUnset) return true;
    // The message names the switch in lower case with its meaning and range, for example "/c
    // (channels) must be 1 to 2, not 3".
    if (number < s.min || number > s.max) {
        error = "/" + std::string(1, char(std::tolower(s.letter))) + " (" + s.meaning +
                ") must be " + std::to_string(s.min) + " to " + std::to_string(s.max) + ", not " +
                std::to_string(number);
        return false;
    }
    value = T(number);
    return true;
}

bool readSwitches(char *line, MixOptions &o, std::string &error) {
    o.overwrite = GetSwitch(line, 'O') != 0;
    o.loop = GetSwitch(line, 'P') != 0;
    int32_t num = 0, den = 0;
    // Defaults of 0 and 0 leave the file's rate in place; a negative numerator, or a zero
    // numerator with a non-zero denominator, is refused.
    GetSwitchFractional(line, 'F', &num, &den, 0, 0);
    if (num < 0 || (num == 0 && den != 0)) {
        error = "/f (force frame rate) must be above 0";
        return false;
    }
    o.forceRateNum = uint32_t(num);
    o.forceRateDen = uint32_t(den);
    const uint32_t maxRate = media::input::kMaxSampleRate;
    // The reads run in this order and stop at the first out-of-range value, so only that switch's
    // message is returned. Fields of switches that are not given keep their MixOptions defaults,
    // such as trackId -1 and level 4.
    const bool ok =
        readNumber(line, {'L', 0, 99, "sound compression level"}, o.level, error) &&
        readNumber(line, {'T', 0, INT32_MAX, "track to mix into"}, o.trackId, error) &&
        readNumber(line, {'N', INT32_MIN + 1, INT32_MAX, "where the sound starts"}, o.start,
                   error) &&
        readNumber(line, {'R', 1, 65535, "sample rate of the track"}, o.rate, error) &&
        readNumber(line, {'B', 8, 16, "sample bits"}, o.bits, error) &&
        readNumber(line, {'C', 1, 2, "channels"}, o.channels, error) &&
        readNumber(line, {'D', 1, int32_t(maxRate), "sample rate of the input sound"}, o.inputRate,
                   error) &&
        readNumber(line, {'S', 0, INT32_MAX, "start input at ms"}, o.startMs, error) &&
        readNumber(line, {'E', 1, INT32_MAX, "end input at ms"}, o.endMs, error) &&
        readNumber(line, {'I', 0, INT32_MAX, "input track"}, o.inputTrack, error) &&
        readNumber(line, {'K', 0, INT32_MAX, "bytes skipped"}, o.skipBytes, error) &&
        readNumber(line, {'Y', 0, 5, "treat the input as"}, o.treatAs, error) &&
        readNumber(line, {'#', INT32_MIN + 1, INT32_MAX, "launcher window"}, o.owner, error);
    if (!ok) return false;
    // The range check lets 9 to 15 through, so this second check keeps only 8 and 16; /b12 fails
    // here. The default 0 means no /b was given.
    if (o.bits != 0 && o.bits != 8 && o.bits != 16) {
        error = "/b (sample bits) must be 8 or 16";
        return false;
    }
    // An end of 0 means the sound's own end; any other end must be strictly after the start, so
    // /s5000 /e5000 is refused.
    if (o.endMs != 0 && o.endMs <= o.startMs) {
        error = "/e (end input at ms) must lie after /s (start input at ms)";
        return false;
    }
    // Range 0 to 5 accepts 5, which is then refused here on purpose with its own message.
    if (o.treatAs == 5) {
        error = "/y5 (mix as non-sound) is not supported: the sound file is mixed as sound";
        return false;
    }
    // Trims the remaining switch text and cuts the copy at its first null, so only leftover
    // characters, meaning switches not taken by the reads above, count as unknown.
    std::string rest(line);
    Trim(rest.data());
    rest.resize(std::strlen(rest.c_str()));
    if (!rest.empty()) {
        error = "unknown or misplaced switches: " + rest;
        return false;
    }
    return true;
}

}  // namespace

const char *usageText() {
    return R"(Usage: TaviMix "video.tav" "sound" "output.tav" [switches] [/#handle]
Mixes a sound file into a Tavi file as a new audio track, or in place of one
of its tracks; the pictures and the other tracks are copied unchanged. The
output may be the video file itself. The first three arguments are always the
names, so a '/' inside a path is never a switch.

Sound: WAV and the other formats libsndfile reads, headerless samples (/y), or
a track of another Tavi file (/i).

Switches (a letter and its value, written directly behind it: /l4):
  /o  overwrite an existing output without asking
  /l  sound compression level, 0 (least noise) to 99                 [4]
  /t  identifier of the track to replace; a new track when no track has it
                                        [a new track: the lowest free one]
  /n  where the sound starts: frame n (from 1), or -n milliseconds [start]
  /f  new frame rate of the file (fractional: 29.97 or 30000;1001)
                                                              [the file's]
  /p  loop the sound to the end of the video
  /r  sample rate of the track, 1 to 65535, through a resampler [the sound's]
  /b  sample bits, 8 or 16 (8 marks the track and rounds the samples)
  /c  channels, 1 or 2                                 [the sound's, <= 2]
  /s  start input at this many milliseconds                          [0]
  /e  end input at this many milliseconds                  [the sound's end]
  /k  skip this many bytes of the sound's samples (whole sample frames of a
      file with a header)
  /d  take the sound's samples at this rate (for headerless input: its rate,
      default 22050)
  /y  treat the sound as headerless samples: 1 8-bit mono, 2 8-bit stereo,
      3 16-bit mono, 4 16-bit stereo (8-bit unsigned, 16-bit signed
      little-endian); 5 (non-sound data) is refused
  /i  track of a Tavi sound file, from 1                              [1]
  /#  the launcher's window, which receives the final report

Progress shows in a status window when started with a window (/#), else on
the terminal; Ctrl-C or the window's Cancel stops the mix and keeps the old
output.
)";
}

bool readMixOptions(int argc, const char *const *argv, MixOptions &options, std::string &error) {
    // Resets every field first, so no value from an earlier call survives.
    options = MixOptions{};
    // The help switches count only as the only argument; anywhere else they fall into the switch
    // line and are reported as unknown.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
                      std::strcmp(argv[1], "/?") == 0)) {
        options.help = true;
        return true;
    }
    if (argc < 4) {
        error =
            "give the video, the sound and the output name (TaviMix video sound output "
            "switches; --help)";
        return false;
    }
    options.video = argv[1];
    options.sound = argv[2];
    options.output = argv[3];
    if (options.video.empty() || options.sound.empty() || options.output.empty()) {
        error = "the video, sound or output name is empty";
        return false;
    }
    std::string switches;
    // Each switch argument is prefixed with a space and the result is copied into a
    // null-terminated char buffer, because the switch readers work on a mutable C string.
    for (int i = 4; i < argc; i++) switches += std::string(" ") + argv[i];
    std::vector<char> line(switches.begin(), switches.end());
    line.push_back('\0');
    return readSwitches(line.data(), options, error);
}

}  // namespace qel::mixer
