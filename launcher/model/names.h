// Names in selection texts: splitting a selection into names, the
// single-file rule, extensions and default output names.
//
// A selection text holds one name as it is (blanks included) or several
// names, each in double quotes, separated by blanks. Names are plain byte
// strings; a name without a leading '/' is relative to the browser's folder.
// '/' is this platform's separator; '\' and ':' separate path parts too.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qel::launcher {

// Placed directly before a name in a selection text, marks the name as a
// member of a sequence that was already offered to the user.
inline constexpr char kSequenceMark = '\xFF';

// Where the next name of a text lies (positions into the text).
struct NameSpan {
    size_t start = 0;      // first byte of the name, its opening quote included
    size_t nameBegin = 0;  // the name without quotes: [nameBegin, nameEnd)
    size_t nameEnd = 0;
    size_t rest = 0;  // where the following text starts (blanks skipped)
};

// The next name of text at or after position from; nothing when only blanks
// are left. A quoted name runs to the next double quote (or the end); an
// unquoted one is the whole remainder.
std::optional<NameSpan> FindNextName(std::string_view text, size_t from = 0);

// Copies the next name of text into name and returns the rest of the text,
// or nothing when the end was reached (name then holds the last name, or is
// empty when there was none). With no text, name becomes empty.
std::optional<std::string_view> NextName(std::string &name, std::optional<std::string_view> text);

// The first name of the selection, when it is the only one. Otherwise
// reports "You have selected multiple files - highlight a single file or
// create a list file." or "You haven't highlighted a file." in an error box
// and returns nothing.
std::optional<std::string> RequireSingleName(std::string_view selection);

// The position of the name's extension dot, or the name's length when it has
// none (a separator met first while scanning backwards).
size_t ExtensionOf(std::string_view name);

// Whether the extension (one trailing double quote dropped) is ".lst" or
// ".list" in any case.
bool HasListExtension(std::string_view text);

// Replaces the extension of the name's last part, or adds one: "." and
// extension (an empty extension leaves the name ending in ".").
void SetExtension(std::string &name, std::string_view extension);

// The output file kinds, each with its extension and its row for the save
// chooser.
enum class OutputKind {
    Tavi = 0,
    Zarvel = 1,
    List = 2,
    Avi = 3,
    Wav = 4,
    Flc = 5,
    Bmp = 6,
    Gif = 7,
    Jpg = 8,
    Tga = 9,
    Tif = 10,
    Pcx = 11,
    Png = 12,
    Exe = 13,
};

struct OutputKindInfo {
    std::string_view extension;
    std::string_view description;
    std::string_view patterns;
};
const OutputKindInfo &InfoOf(OutputKind kind);

// The default output name of an input name: the kind's extension, every '?'
// removed, and "New_" in front of the last part when that leaves the name as
// it was (compared without regard to case).
void DefaultOutputName(std::string &name, OutputKind kind);

// The name as a path: relative names are taken from folder.
std::string ResolveName(std::string_view folder, std::string_view name);

// Removes a leading sequence mark; true when there was one.
bool TakeSequenceMark(std::string &name);

// Equal without regard to the case of A to Z.
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace qel::launcher
