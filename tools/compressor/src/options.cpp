// Reading the command line: names and options first, then the switches,
// read in a fixed order with the utility library's switch readers.
#include "options.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "qelutil_switches.h"

namespace qel::compressor {

namespace {

// The switch text left after the names, read switch by switch.
class SwitchText {
public:
    // A terminating NUL is appended because the switch readers take the buffer as a C string and
    // change it in place.
    explicit SwitchText(const std::string &text) : buffer_(text.begin(), text.end()) {
        buffer_.push_back('\0');
    }

    // The value written behind /letter, removing the switch; bare
    // occurrences (nothing behind the letter, as the launcher writes empty
    // fields) are removed too and give no value.
    bool take(char letter, std::string &value) {
        // Sized like the whole buffer, so any value found fits.
        std::vector<char> found(buffer_.size());
        // Only a return of 1 counts as a value being present.
        const bool present = GetSwitchStrN(buffer_.data(), letter, found.data(),
                                           uint32_t(found.size()), nullptr) == 1;
        // Repeats GetSwitch until it no longer reports the letter, so duplicate and bare
        // occurrences do not survive into rest().
        while (GetSwitch(buffer_.data(), letter)) {
        }
        value = present ? found.data() : "";
        return present;
    }
    bool flag(char letter) { return GetSwitch(buffer_.data(), letter) != 0; }

    // Trims a copy, so calling rest() leaves the remaining switch text as it was.
    std::string rest() const {
        std::vector<char> copy = buffer_;
        Trim(copy.data());
        return copy.data();
    }

private:
    std::vector<char> buffer_;
};

// The readers are called with upper-case letters, and messages show them lower case as users type
// them. For example, 'D' becomes "/d".
std::string switchName(char letter) {
    return std::string("/") + char(letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter);
}

class Reader {
public:
    // Holds references only, so the SwitchText and the error string must outlive the Reader.
    Reader(SwitchText &text, std::string &error) : text_(text), error_(error) {}

    // A whole number from minimum to maximum.
    bool integer(char letter, int64_t minimum, int64_t maximum, int64_t &out) {
        std::string value;
        // An absent switch is not an error; out keeps its default.
        if (!text_.take(letter, value)) return true;
        const char *p = value.c_str();
        const bool negative = *p == '-';
        if (negative) p++;
        // A lone "-" fails here. The 12-digit limit keeps stoll and the sign multiplication within
        // int64 before the range check.
        if (*p == '\0' || std::strspn(p, "0123456789") != std::strlen(p) || std::strlen(p) > 12)
            return fail(letter, "'" + value + "' is not a whole number");
        const int64_t number = (negative ? -1 : 1) * std::stoll(p);
        if (number < minimum || number > maximum)
            return fail(letter, value + " is out of range (" + std::to_string(minimum) + " to " +
                                    std::to_string(maximum) + ")");
        out = number;
        return true;
    }
    template <typename T>
    bool integer(char letter, int64_t minimum, int64_t maximum, T &out) {
        // Starts from the current value, so an absent switch writes back the default unchanged.
        // Narrowing to T is exact because the range check has already run.
        int64_t wide = out;
        if (!integer(letter, minimum, maximum, wide)) return false;
        out = T(wide);
        return true;
    }

    // A number that may be fractional ("29.97", "30000;1001" for a divided
    // by b); positive unless negative values are allowed.
    bool fraction(char letter, bool allowNegative, Fraction &out) {
        std::string value;
        if (!text_.take(letter, value)) return true;
        int32_t num = 0, den = 1;
        // atofr stops at the first character it cannot use; end must reach the terminating NUL for
        // the value to count.
        const char *end = atofr(value.c_str(), &num, &den);
        const bool wellFormed = *end == '\0' && value.size() <= 20 && value[0] != '.' &&
                                value.find_first_not_of("0123456789.;-") == std::string::npos;
        if (!wellFormed) return fail(letter, "'" + value + "' is not a number");
        // Zero is always refused; negatives (milliseconds per frame) are allowed only for /f and
        // /a.
        if (num == 0 || (num < 0 && !allowNegative))
            return fail(letter, "'" + value + "' must be above 0");
        out = {num, den};
        return true;
    }

    bool fail(char letter, const std::string &reason) {
        error_ = switchName(letter) + ": " + reason;
        return false;
    }

private:
    SwitchText &text_;
    std::string &error_;
};

// "/@", a double quote, '*', the hint file's name and a double quote; the
// quotes are gone when a shell or the launcher's process start split the
// command line.
void readHintName(std::string value, Options &o) {
    // Strips one pair of surrounding quotes. The pair is present only when the name reaches here
    // still quoted.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    // A leading '*' marks the file as temporary and is dropped from the name. For example,
    // "*hints" gives hintFile "hints" with hintFileIsTemporary true.
    o.hintFileIsTemporary = !value.empty() && value[0] == '*';
    o.hintFile = o.hintFileIsTemporary ? value.substr(1) : value;
}

bool readSwitches(SwitchText &text, Options &o, std::string &error) {
    Reader read(text, error);
    std::string value;
    // First the hint file, when it came inside the switch text (a '/' in its
    // name must not be taken for a switch), and the window handle.
    if (text.take('@', value)) {
        if (!o.hintFile.empty()) return read.fail('@', "given more than once");
        readHintName(value, o);
        if (o.hintFile.empty()) return read.fail('@', "no hint file named");
    }
    // The window handle's value is discarded; taking it only removes it, so rest() does not report
    // it.
    text.take('#', value);
    // Taken as a flag first; a later take then finds any /o written with a value, such as "/o1",
    // and refuses it.
    o.overwrite = text.flag('O');
    if (text.take('O', value)) return read.fail('O', "takes no value");
    constexpr int64_t kMax = 0x7FFFFFFF;
    // Reads switches in a fixed order and stops at the first failure, so only the first bad switch
    // is reported.
    if (!read.integer('D', 1, kMax, o.dataRate) || !read.fraction('M', false, o.peak) ||
        !read.integer('L', -1, 99, o.audioLevel) || !read.integer('P', 0, 64, o.previewFrames) ||
        !read.integer('N', 0, 127, o.contrast) || !read.integer('G', 0, 16, o.smoothing) ||
        !read.fraction('F', true, o.forcedRate) || !read.fraction('A', true, o.adjustedRate) ||
        !read.integer('J', 0, 255, o.sceneChange) || !read.integer('K', 0, kMax, o.keyInterval) ||
        !read.integer('Z', 0, 9999, o.flags) || !read.integer('X', 0, kMax, o.cropX) ||
        !read.integer('Y', 0, kMax, o.cropY) || !read.integer('W', 0, kMax, o.cropW) ||
        !read.integer('H', 0, kMax, o.cropH) || !read.integer('S', 0, kMax, o.startFrame) ||
        !read.integer('E', 0, kMax, o.endFrame) || !read.integer('R', 1, 65535, o.audioRate))
        return false;
    // /b is read over 0 to 16 and then narrowed to 0, 8 or 16, where 0 means the source's own bit
    // depth.
    if (!read.integer('B', 0, 16, o.audioBits) || !read.integer('C', 0, 2, o.audioChannels))
        return false;
    if (o.audioBits != 0 && o.audioBits != 8 && o.audioBits != 16)
        return read.fail('B', std::to_string(o.audioBits) + " bits: 8 or 16");

    // Anything the readers did not remove is an error. A leftover word that starts with a known
    // letter, such as a second /d, is reported as malformed or repeated.
    const std::string rest = text.rest();
    if (!rest.empty()) {
        std::string word = rest.substr(0, rest.find_first_of(" \t"));
        if (word.size() >= 2 && word[0] == '/' &&
            std::strchr("dmlpngfajkozxywhsercb", word[1] | 0x20))
            error = switchName(char(word[1])) + ": malformed or repeated switch '" + word + "'";
        else
            error = "unknown switch or text '" + word + "'";
        return false;
    }
    return true;
}

}  // namespace

// Parses into a local Options and copies it out only on success, so a failed parse leaves the
// caller's options untouched.
bool parseCommandLine(int argc, const char *const *argv, Options &options, std::string &error) {
    Options o;
    std::vector<std::string> names;
    std::string switches;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        // --help anywhere stops the checks on names and switches after the loop. An option that
        // fails inside the loop still returns an error first.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "-q" || arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--audio" || arg.rfind("--audio=", 0) == 0) {
            if (arg == "--audio" && i + 1 >= argc) {
                error = "--audio needs a sound file's name";
                return false;
            }
            // The offset 8 is the length of "--audio=".
            o.soundFile = arg == "--audio" ? argv[++i] : arg.substr(8);
        } else if (arg == "--threads" || arg.rfind("--threads=", 0) == 0) {
            const std::string value =
                arg == "--threads" ? (i + 1 < argc ? argv[++i] : "") : arg.substr(10);
            char *end = nullptr;
            const unsigned long n = std::strtoul(value.c_str(), &end, 10);
            if (value.empty() || value[0] == '-' || *end != '\0' || n < 1 || n > 64) {
                error = "--threads needs a count from 1 to 64";
                return false;
            }
            o.threads = static_cast<uint32_t>(n);
        } else if (names.size() < 2 && arg.size() > 1 && arg[0] == '-' && arg[1] != '-' &&
                   arg != "-") {
            error = "unknown option '" + arg + "'";
            return false;
        } else if (arg.rfind("--", 0) == 0) {
            error = "unknown option '" + arg + "'";
            return false;
        } else if (names.size() < 2) {
            names.push_back(arg);
        } else if (arg.rfind("/@", 0) == 0) {
            if (!o.hintFile.empty()) {
                error = "/@: given more than once";
                return false;
            }
            readHintName(arg.substr(2), o);
            if (o.hintFile.empty()) {
                error = "/@: no hint file named";
                return false;
            }
        } else if (arg.rfind("/#", 0) == 0) {
            // The launcher's window handle: accepted and not needed here.
        } else {
            // Every other word after the names is appended to the switch text with a leading
            // space, for readSwitches.
            switches += " " + arg;
        }
    }
    if (o.help) {
        options = o;
        return true;
    }
    if (names.size() < 2) {
        error =
            "name the input and the output: Tavi \"input\" \"output\" [switches] "
            "(Tavi --help lists the switches)";
        return false;
    }
    o.input = names[0];
    o.output = names[1];
    SwitchText text(switches);
    if (!readSwitches(text, o, error)) return false;
    options = o;
    return true;
}

}  // namespace qel::compressor
