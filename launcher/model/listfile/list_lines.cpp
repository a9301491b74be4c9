/*
 * Converts between list-file lines and the editor's three switch values, and reads and writes
 * whole list files through the QELFile routines. SwitchesOf and WithSwitches both split a line
 * where listSwitchTail says the switches start, so reading and rewriting agree on where the name
 * ends. Writing goes to a temporary file in the same folder, which takes the list's place only
 * once it is complete.
 */
#include "list_lines.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "media/input/list_file.h"
#include "media/input/list_switches.h"
#include "model/dialogs/switch_text.h"
#include "qelfile.h"
#include "qelutil_switches.h"

namespace qel::launcher::listfile {

using dialogs::TrimmedText;

size_t MaxLineLength() {
    // Taken from the media reader, so the editor refuses the same lines the tools could not read.
    return qel::media::input::kMaxListLine;
}

LineSwitches SwitchesOf(std::string_view line) {
    std::string tail(line.substr(qel::media::input::listSwitchTail(line)));
    // A buffer as long as the whole tail can hold any single value.
    std::vector<char> value(tail.size() + 1);
    LineSwitches values;
    for (size_t i = 0; i < 3; ++i)
        if (GetSwitchStrN(tail.data(), kSwitchLetters[i], value.data(), uint32_t(value.size()),
                          nullptr) == 1)
            values[i] = value.data();
    return values;
}

std::string WithSwitches(std::string_view line, const LineSwitches &values) {
    std::string result = TrimmedText(line.substr(0, qel::media::input::listSwitchTail(line)));
    // Empty values are left out, and the letters are written in upper case in S, E, L order:
    // "a.tav" with {"5", "", "2"} becomes "a.tav /S5 /L2".
    for (size_t i = 0; i < 3; ++i) {
        if (values[i].empty()) continue;
        result += " /";
        result += kSwitchLetters[i];
        result += values[i];
    }
    return result;
}

bool IsSwitchValue(std::string_view text) {
    const std::string value = TrimmedText(text);
    if (value.empty()) return true;
    if (value.size() > kMaxSwitchValue) return false;
    const size_t digits = value[0] == '-' ? 1 : 0;
    // At least one digit must follow the optional '-': "-12" passes, while "-", "+5" and "1.5" do
    // not.
    return value.size() > digits &&
           value.find_first_not_of("0123456789", digits) == std::string::npos;
}

ReadResult ReadListLines(const std::string &path, std::vector<std::string> &lines) {
    lines.clear();
    QELFileHandle *file = QELFileOpen(1024, path.c_str(), QELFILE_READ);
    if (!file) return ReadResult::NotOpened;
    // One character more than a line may hold shows a line that is too long.
    std::vector<char> buffer(MaxLineLength() + 2);
    ReadResult result = ReadResult::Read;
    while (!QELFileAtEnd(file)) {
        QELFileGetLine(file, buffer.data(), uint32_t(buffer.size()));
        if (std::strlen(buffer.data()) > MaxLineLength()) {
            result = ReadResult::LineTooLong;
            // A file with a line that is too long yields no lines at all, not part of the list.
            lines.clear();
            break;
        }
        lines.emplace_back(buffer.data());
    }
    QELFileClose(file);
    return result;
}

bool WriteListLines(const std::string &path, const std::vector<std::string> &lines) {
    std::string pattern = path + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    // The list keeps the mode of the file it replaces, or gets the mode a
    // new file would have.
    struct stat existing {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set to 0 and put back at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    ::close(fd);
    const std::string temporary = pattern;
    // mkstemp only reserved the name and set its mode; the file is then reopened by name through
    // QELFile.
    QELFileHandle *file = QELFileCreate(1024, temporary.c_str());
    bool written = file != nullptr;
    if (file) {
        for (const std::string &line : lines) {
            QELFilePut(file, line.data(), uint32_t(line.size()));
            QELFilePut(file, "\r\n", 2);
        }
        QELFileFlush(file);
        // The write error is read after the flush, so buffered data that failed to reach the file
        // counts too.
        written = file->writeError == 0;
        QELFileClose(file);
    }
    // rename puts the new file in place of path in one step; on any failure the temporary file is
    // removed and path keeps its old contents.
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace qel::launcher::listfile
