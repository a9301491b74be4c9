// CheckForDup: refusing an output that would overwrite its own input.
#include <sys/stat.h>

#include <string>

#include "qelutil_status.h"
#include "qelutil_switches.h"
#include "switches/full_path.h"
#include "switches/text_bytes.h"

using namespace qel::util;

namespace {

bool equalIgnoringAsciiCase(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    // Full paths that differ only in ASCII letter case count as the same name.
    for (size_t i = 0; i < a.size(); ++i)
        if (upperAscii(static_cast<unsigned char>(a[i])) !=
            upperAscii(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool sameExistingFile(const std::string &a, const std::string &b) {
    struct stat first, second;
    // Same device and inode catches a link or other name for one existing file; a missing file
    // never matches here.
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

extern "C" QEL_EXPORT int32_t QEL_CALL CheckForDup(const char *input, const char *output) {
    // A null name is read as empty, and two empty names compare equal, so they are refused.
    const std::string in = fullPath(input ? input : ""), out = fullPath(output ? output : "");
    // 1 means the output may be written.
    if (!equalIgnoringAsciiCase(in, out) && !sameExistingFile(in, out)) return 1;
    StatusMessage("Output filename must be different than the input filename.", 1);
    return 0;
}
