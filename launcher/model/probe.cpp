/*
 * Opens a named file, reads at most four bytes and classifies them as one of the two video
 * formats. ProbeVideo resolves the first name of the text against the current folder, then passes
 * the bytes to ClassifyHeader. The outdated-format message comes only from ProbeVideo. FileExists
 * shares the regular-file check and the open call.
 */
#include "probe.h"

#include <sys/stat.h>

#include "error_box.h"
#include "names.h"
#include "qelfile.h"

namespace qel::launcher {

namespace {

// A regular file: a pipe or device could keep the open waiting forever.
bool IsRegularFile(const std::string &path) {
    struct stat info {};
    // An empty path is rejected before stat is tried.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

ProbeResult ClassifyHeader(std::string_view bytes) {
    if (bytes.size() < 4) return ProbeResult::NotVideo;
    const std::string_view head = bytes.substr(0, 4);
    if (head.substr(0, 3) == "TAV") {
        const char version = head[3];
        // Only the fourth byte decides between the Tavi results: "TAVg" gives TaviVideo, "TAVe" or
        // "TAVj" gives OldTaviVideo.
        return version >= 'f' && version <= 'i' ? ProbeResult::TaviVideo
                                                : ProbeResult::OldTaviVideo;
    }
    if (head == "ZRV2" || head == "ZRV4") return ProbeResult::ZarvelVideo;
    return ProbeResult::NotVideo;
}

ProbeResult ProbeVideo(std::string_view text, std::string_view currentFolder) {
    std::string name;
    NextName(name, text);
    const std::string path = ResolveName(currentFolder, name);
    if (!IsRegularFile(path)) return ProbeResult::NotVideo;
    QELFileHandle *file = QELFileOpen(4, path.c_str(), QELFILE_READ);
    if (!file) return ProbeResult::NotVideo;
    char bytes[4];
    // A file shorter than four bytes leaves got below 4, which ClassifyHeader turns into NotVideo.
    const uint32_t got = QELFileGet(file, bytes, sizeof bytes);
    QELFileClose(file);
    const ProbeResult result = ClassifyHeader(std::string_view(bytes, got));
    // The message comes after the file is closed, so no handle stays open while the box waits.
    if (result == ProbeResult::OldTaviVideo) ShowErrorBox(kOldTaviMessage);
    return result;
}

bool FileExists(const std::string &path) {
    if (!IsRegularFile(path)) return false;
    QELFileHandle *file = QELFileOpen(4, path.c_str(), QELFILE_READ);
    if (!file) return false;
    QELFileClose(file);
    return true;
}

}  // namespace qel::launcher
