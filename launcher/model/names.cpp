/*
 * Splits selection texts into names and works on those names: extensions, default output names,
 * relative paths and the sequence mark. FindNextName finds where each name lies. NextName builds
 * on it to hand out the names one by one, each time returning the rest of the text for the next
 * call. The extension helpers share ExtensionOf and LastPartOf, which stop at any of '/', '\' and
 * ':'.
 */
#include "names.h"

#include "error_box.h"

namespace qel::launcher {

namespace {

bool IsBlank(char c) {
    // Every control character and the space count as blanks; the terminating NUL does not.
    return c >= 1 && c <= 32;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\' || c == ':';
}

// Where the last part of a path starts.
size_t LastPartOf(std::string_view name) {
    size_t i = name.size();
    while (i > 0 && !IsSeparator(name[i - 1])) --i;
    return i;
}

char Upper(char c) {
    // ASCII letters only; every other byte is compared as it is.
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

// Indexed by OutputKind's value, so the rows must stay in the enum's order.
const OutputKindInfo kOutputKinds[] = {
    {"tav", "Tavi Video files (*.tav)", "*.tav"},  {"zrv", "Zarvel Video files (*.zrv)", "*.zrv"},
    {"lst", "List files (*.lst)", "*.lst;*.list"}, {"avi", "AVI files (*.avi)", "*.avi"},
    {"wav", "WAV files (*.wav)", "*.wav"},         {"flc", "FLC files (*.flc)", "*.flc"},
    {"bmp", "BMP files (*.bmp)", "*.bmp"},         {"gif", "GIF files (*.gif)", "*.gif"},
    {"jpg", "JPG files (*.jpg)", "*.jpg"},         {"tga", "TGA files (*.tga)", "*.tga"},
    {"tif", "TIFF files (*.tif*)", "*.tif*"},      {"pcx", "PCX files (*.pcx)", "*.pcx"},
    {"png", "PNG files (*.png)", "*.png"},         {"exe", "EXE files (*.exe)", "*.exe"},
};

}  // namespace

std::optional<NameSpan> FindNextName(std::string_view text, size_t from) {
    size_t i = from;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) return std::nullopt;
    NameSpan span;
    span.start = i;
    size_t after;
    if (text[i] == '"') {
        span.nameBegin = i + 1;
        const size_t close = text.find('"', span.nameBegin);
        // A missing closing quote makes the name run to the end of the text.
        span.nameEnd = close == std::string_view::npos ? text.size() : close;
        after = close == std::string_view::npos ? text.size() : close + 1;
    } else {
        span.nameBegin = i;
        // An unquoted name takes the rest, trailing blanks included: in "a.tav  b.tav" the whole
        // text is one name.
        span.nameEnd = after = text.size();
    }
    while (after < text.size() && IsBlank(text[after])) ++after;
    span.rest = after;
    return span;
}

std::optional<std::string_view> NextName(std::string &name, std::optional<std::string_view> text) {
    name.clear();
    if (!text) return std::nullopt;
    const std::optional<NameSpan> span = FindNextName(*text);
    if (!span) return std::nullopt;
    name.assign(text->substr(span->nameBegin, span->nameEnd - span->nameBegin));
    // Nothing is returned when nothing follows, so the caller's loop stops after this name.
    if (span->rest >= text->size()) return std::nullopt;
    return text->substr(span->rest);
}

std::optional<std::string> RequireSingleName(std::string_view selection) {
    std::string name;
    // A rest comes back only when another name follows the first.
    if (NextName(name, selection)) {
        ShowErrorBox(
            "You have selected multiple files - highlight a single file or create a list file.");
        return std::nullopt;
    }
    if (name.empty()) {
        ShowErrorBox("You haven't highlighted a file.");
        return std::nullopt;
    }
    return name;
}

size_t ExtensionOf(std::string_view name) {
    for (size_t i = name.size(); i > 0; --i) {
        const char c = name[i - 1];
        // A dot at the start counts too: ".profile" gives 0, while "dir.d/file" gives its length
        // because the '/' is met first.
        if (c == '.') return i - 1;
        if (IsSeparator(c)) break;
    }
    return name.size();
}

bool HasListExtension(std::string_view text) {
    std::string_view extension = text.substr(ExtensionOf(text));
    // A quoted name taken from the raw text keeps its closing quote, as in "a.lst" written with
    // its quotes.
    if (!extension.empty() && extension.back() == '"') extension.remove_suffix(1);
    return EqualNoCase(extension, ".lst") || EqualNoCase(extension, ".list");
}

void SetExtension(std::string &name, std::string_view extension) {
    const size_t part = LastPartOf(name);
    const size_t dot = name.rfind('.');
    // "clip.tav" with "avi" becomes "clip.avi"; "dir.x/clip" has no dot in its last part and
    // becomes "dir.x/clip.avi".
    if (dot != std::string::npos && dot >= part && part < name.size())
        name.resize(dot + 1);
    else
        name += '.';
    name += extension;
}

const OutputKindInfo &InfoOf(OutputKind kind) {
    const size_t index = size_t(kind);
    // A kind outside the table falls back to the first row.
    return kOutputKinds[index < std::size(kOutputKinds) ? index : 0];
}

void DefaultOutputName(std::string &name, OutputKind kind) {
    const std::string input = name;
    SetExtension(name, InfoOf(kind).extension);
    std::erase(name, '?');
    // "clip.tav" as Tavi comes out unchanged and so becomes "New_clip.tav"; "a?b.avi" becomes
    // "ab.tav".
    if (EqualNoCase(name, input)) name.insert(LastPartOf(name), "New_");
}

std::string ResolveName(std::string_view folder, std::string_view name) {
    // Only a leading '/' makes a name absolute here.
    if (name.empty() || name.front() == '/' || folder.empty()) return std::string(name);
    std::string path(folder);
    if (path.back() != '/') path += '/';
    return path.append(name);
}

bool TakeSequenceMark(std::string &name) {
    if (name.empty() || name.front() != kSequenceMark) return false;
    name.erase(0, 1);
    return true;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    // Names of different lengths never compare equal.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

}  // namespace qel::launcher
