// Decoding a whole Tavi file and checking that its parts agree.
#pragma once

#include <cstdio>
#include <string>

namespace verify {

struct FileCheckOptions {
    bool frameTable = true;  // one line per frame
};

// Decodes every frame and every track of the file and prints what it found
// to out: the header, a line per frame (key flag, record, audio and plane
// bytes), a line per track, every inconsistency, and the verdict. True when
// the file decodes without a fault and nothing disagrees.
bool checkFile(const std::string &path, const FileCheckOptions &options, std::FILE *out);

}  // namespace verify
