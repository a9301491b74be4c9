// Checking the output before anything is written.
#include "output_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "qelutil_utilities.h"

namespace qel::compressor {

namespace {

// Gives the folder part of a path: "a/b" gives "a", "/b" gives "/", and "b" gives ".".
std::string folderOf(const std::string &name) {
    const size_t slash = name.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

}  // namespace

bool outputAllowed(const Options &o, bool interactive, std::string &error) {
    const std::string &name = o.output;
    if (name.empty() || name.back() == '/') {
        error = "'" + name + "': the output needs a file name";
        return false;
    }
    // Leaves room for the ".tmp" suffix; the >= also leaves a byte for the terminating NUL.
    if (name.size() + 4 >= QEL_PATH_MAX) {  // the encoder's temporary name adds ".tmp"
        error = "'" + name + "': the output name is too long";
        return false;
    }
    const std::string folder = folderOf(name);
    struct stat info;
    // The folder must exist and be writable even when the output file is new.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "cannot write '" + name + "': its folder '" + folder + "' does not exist";
        return false;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        error = "cannot write '" + name + "': " + std::strerror(errno);
        return false;
    }
    // When nothing exists at the output path yet, it is allowed without asking.
    if (::stat(name.c_str(), &info) != 0) return true;  // nothing there yet
    if (S_ISDIR(info.st_mode)) {
        error = "'" + name + "' is a folder";
        return false;
    }
    // Matching device and inode catch the input even when it is reached through another path or a
    // link.
    struct stat input;
    if (::stat(o.input.c_str(), &input) == 0 && input.st_dev == info.st_dev &&
        input.st_ino == info.st_ino) {
        error = "the output '" + name + "' is the input";
        return false;
    }
    if (o.overwrite) return true;
    // Without a terminal, an existing file is replaced only with /o.
    if (!interactive) {
        error = "'" + name + "' exists; add /o to overwrite it";
        return false;
    }
    // Asks on the terminal; a true result means the user accepted replacing the file.
    if (overwrite(name.c_str(), 0)) return true;
    error = "'" + name + "' exists and was kept";
    return false;
}

}  // namespace qel::compressor
