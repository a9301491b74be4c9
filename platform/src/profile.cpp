/*
 * Stores settings as section/key/value lines in a text file in INI form. profile() returns the
 * installed Profile, or SystemProfile, which opens the file at defaultProfilePath on each call.
 * IniFileProfile rereads the whole file for each lookup and matches section and key names without
 * regard to ASCII case. A write rewrites the full file through a temporary that is renamed into
 * place. profileString and profileInt wrap reads with defaults, truncation and integer parsing.
 * ScriptedProfile keeps entries in memory under a lock and records each read and write.
 */
#include "platform/profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace qel::platform {

namespace {

bool isBlank(char c) {
    // Covers bytes 1 to 32; zero is not blank, and neither are bytes above 127 where char is
    // signed.
    return c > 0 && c <= ' ';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only ASCII letters are folded; other bytes must match exactly.
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return true;
}

bool holdsLineBreak(std::string_view text) {
    // The explicit length of 3 is what puts the NUL into the searched set.
    return text.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos;
}

// Names and values the file can hold so that they read back unchanged.
bool storable(std::string_view section, std::string_view key, std::string_view value) {
    // parse trims names, so a padded section or key would not match on reading back.
    if (holdsLineBreak(section) || section.find(']') != std::string_view::npos ||
        trimmed(section) != section)
        return false;
    // A key starting with ';' would read as a comment, one starting with '[' as a section header,
    // and an '=' would cut the key short.
    if (key.empty() || holdsLineBreak(key) || key.find('=') != std::string_view::npos ||
        trimmed(key) != key || key.front() == ';' || key.front() == '[')
        return false;
    return !holdsLineBreak(value);
}

// What follows "key=": quoted when blanks at its ends or enclosing quotes
// would otherwise be lost on reading.
std::string encodedValue(std::string_view value) {
    // The value ` a` is stored as `" a"`, and `"x"` as `""x""`, so decodedValue strips only the
    // added pair.
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    if (!value.empty() && (isBlank(value.front()) || isBlank(value.back()) || quoted))
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

std::string decodedValue(std::string_view text) {
    text = trimmed(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

// One line of the file as it is understood.
struct Line {
    enum Kind { Other, Section, Value } kind = Other;
    std::string_view name;   // section name or key
    std::string_view value;  // raw text after '='
};

Line parse(std::string_view raw) {
    // Dropping a final '\r' lets files with CRLF line ends parse.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view text = trimmed(raw);
    if (text.empty() || text.front() == ';') return {};
    if (text.front() == '[') {
        // rfind takes the last ']', so "[x]y]" names section "x]y", and "[a] ; c" names "a".
        const size_t close = text.rfind(']');
        if (close == std::string_view::npos) return {};
        return {Line::Section, trimmed(text.substr(1, close - 1)), {}};
    }
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) return {};
    // The value stays raw, untrimmed and with its quotes, until decodedValue handles it.
    return {Line::Value, trimmed(text.substr(0, equals)), text.substr(equals + 1)};
}

std::vector<std::string> readLines(const std::string &path, bool &exists) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as no lines.
    exists = bool(in);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Writes the lines to a new file beside path and moves it into place.
bool replaceFile(const std::string &path, const std::vector<std::string> &lines) {
    std::error_code error;
    const std::filesystem::path target(path);
    // Errors here are ignored; a folder that could not be created shows up as mkstemp failing.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    std::string temporary = path + ".XXXXXX";
    // mkstemp rewrites the XXXXXX in place, so temporary afterwards names the created file.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    struct stat old {};
    ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    std::string text;
    for (const std::string &line : lines) text += line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A write interrupted by a signal is retried; a zero or failed write stops the loop with
        // done short of the full size.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    // fsync runs before the rename so the new contents are on disk before they replace the old
    // file.
    const bool written = done == text.size() && ::fsync(fd) == 0;
    // On any failure the temporary is removed and the original file is left untouched.
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

class SystemProfile final : public Profile {
public:
    std::optional<std::string> read(std::string_view section, std::string_view key) override {
        // A fresh IniFileProfile is built on each call, so the path follows the current
        // environment.
        return IniFileProfile(defaultProfilePath()).read(section, key);
    }
    bool write(std::string_view section, std::string_view key, std::string_view value) override {
        return IniFileProfile(defaultProfilePath()).write(section, key, value);
    }
};

SystemProfile systemProfile;
std::atomic<Profile *> installed{nullptr};

}  // namespace

Profile &profile() {
    Profile *current = installed.load();
    return current ? *current : systemProfile;
}

void installProfile(Profile *profile) {
    installed.store(profile);
}

std::string profileString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, size_t capacity) {
    std::string value = profile().read(section, key).value_or(std::string(defaultValue));
    // capacity counts a terminating zero: capacity 4 turns "hello" into "hel", and capacity 0
    // gives "".
    if (value.size() >= capacity) value.resize(capacity == 0 ? 0 : capacity - 1);
    return value;
}

int32_t profileInt(std::string_view section, std::string_view key, int32_t defaultValue) {
    const std::optional<std::string> stored = profile().read(section, key);
    if (!stored) return defaultValue;
    std::string_view text = trimmed(*stored);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A lone sign, or no digit after it, yields the default.
    if (text.empty() || text.front() < '0' || text.front() > '9') return defaultValue;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        // Capping at INT32_MAX + 1 prevents overflow on long digit runs and lets "-2147483648"
        // reach INT32_MIN exactly. "99999999999" gives INT32_MAX, and "12ab" gives 12.
        value = std::min<int64_t>(value * 10 + (c - '0'), int64_t(INT32_MAX) + 1);
    }
    if (negative) value = -value;
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

bool writeProfileString(std::string_view section, std::string_view key, std::string_view value) {
    return profile().write(section, key, value);
}

std::string defaultProfilePath() {
    std::string base;
    // XDG_CONFIG_HOME counts only if absolute; otherwise HOME/.config is used, or "./.config" when
    // HOME is unset or empty.
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        base = config;
    } else {
        const char *home = std::getenv("HOME");
        base = std::string(home && home[0] ? home : ".") + "/.config";
    }
    return base + "/qel/profile.ini";
}

IniFileProfile::IniFileProfile(std::string path) : path_(std::move(path)) {}

std::optional<std::string> IniFileProfile::read(std::string_view section, std::string_view key) {
    bool exists = false;
    const std::vector<std::string> lines = readLines(path_, exists);
    bool inSection = false;
    for (const std::string &raw : lines) {
        const Line line = parse(raw);
        // Each header resets inSection, so later sections of the same name are searched too, and
        // the first matching key in file order wins.
        if (line.kind == Line::Section) inSection = equalNoCase(line.name, section);
        if (inSection && line.kind == Line::Value && equalNoCase(line.name, key))
            return decodedValue(line.value);
    }
    return std::nullopt;
}

bool IniFileProfile::write(std::string_view section, std::string_view key, std::string_view value) {
    if (!storable(section, key, value)) return false;
    bool exists = false;
    std::vector<std::string> lines = readLines(path_, exists);
    const std::string entry = std::string(key) + "=" + encodedValue(value);

    // The first section of that name, and its last line that says something.
    size_t sectionAt = lines.size(), lastFilled = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line line = parse(lines[i]);
        if (line.kind == Line::Section) {
            // A header after the matched section ends the scan, so only the first section of that
            // name is updated or extended.
            if (sectionAt != lines.size()) break;
            // lastFilled starts at the header, so a new key in an empty section goes right after
            // it.
            if (equalNoCase(line.name, section)) sectionAt = lastFilled = i;
            continue;
        }
        if (sectionAt == lines.size()) continue;
        // Trailing blank lines stay after the insert. "[a]","x=1","","[b]" plus y=2 becomes
        // "[a]","x=1","y=2","","[b]".
        if (!trimmed(lines[i]).empty()) lastFilled = i;
        if (line.kind == Line::Value && equalNoCase(line.name, key)) {
            lines[i] = entry;
            return replaceFile(path_, lines);
        }
    }
    if (sectionAt != lines.size()) {
        lines.insert(lines.begin() + std::ptrdiff_t(lastFilled + 1), entry);
    } else {
        // One blank line separates the new section from existing content unless the file already
        // ends with one.
        if (!lines.empty() && !trimmed(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(entry);
    }
    return replaceFile(path_, lines);
}

struct ScriptedProfile::State {
    struct Entry {
        std::string section, key, value;
    };
    mutable std::mutex lock;
    std::vector<Entry> entries;
    std::vector<Access> accesses;

    Entry *find(std::string_view section, std::string_view key) {
        for (Entry &e : entries)
            if (equalNoCase(e.section, section) && equalNoCase(e.key, key)) return &e;
        return nullptr;
    }
    void set(std::string_view section, std::string_view key, std::string_view value) {
        if (Entry *e = find(section, key))
            e->value = value;
        else
            entries.push_back({std::string(section), std::string(key), std::string(value)});
    }
};

ScriptedProfile::ScriptedProfile() : state_(new State) {
    installProfile(this);
}

ScriptedProfile::~ScriptedProfile() {
    if (&profile() == this) installProfile(nullptr);
    delete state_;
}

void ScriptedProfile::preset(std::string_view section, std::string_view key,
                             std::string_view value) {
    std::lock_guard guard(state_->lock);
    state_->set(section, key, value);
}

std::optional<std::string> ScriptedProfile::value(std::string_view section,
                                                  std::string_view key) const {
    std::lock_guard guard(state_->lock);
    if (const State::Entry *e = state_->find(section, key)) return e->value;
    return std::nullopt;
}

std::vector<ScriptedProfile::Access> ScriptedProfile::accesses() const {
    std::lock_guard guard(state_->lock);
    return state_->accesses;
}

void ScriptedProfile::clearAccesses() {
    std::lock_guard guard(state_->lock);
    state_->accesses.clear();
}

std::optional<std::string> ScriptedProfile::read(std::string_view section, std::string_view key) {
    std::lock_guard guard(state_->lock);
    const State::Entry *e = state_->find(section, key);
    state_->accesses.push_back(
        {false, std::string(section), std::string(key), e ? e->value : std::string()});
    if (!e) return std::nullopt;
    return e->value;
}

bool ScriptedProfile::write(std::string_view section, std::string_view key,
                            std::string_view value) {
    std::lock_guard guard(state_->lock);
    // The write is recorded before the storable check, so refused writes also appear in accesses.
    state_->accesses.push_back({true, std::string(section), std::string(key), std::string(value)});
    if (!storable(section, key, value)) return false;
    state_->set(section, key, value);
    return true;
}

}  // namespace qel::platform
