// Choosing the input by its name.
#include <algorithm>
#include <cstring>

#include "media/input/builtin_clip.h"
#include "media/input/image_file.h"
#include "media/input/list_file.h"
#include "media/input/name_text.h"
#include "media/input/sequence_pattern.h"
#include "media/input/video_input.h"

namespace qel::media::input {

namespace {

// Marks raw pixel input names; `companionSoundName` also strips this prefix.
constexpr std::string_view kRawPrefix = "bgra:";

}  // namespace

// Indexes count from 0, so with 10 frames index 10 is refused.
bool VideoInput::hasFrame(uint32_t index, std::string &error) const {
    if (index < frameCount_) return true;
    error = "'" + name_ + "': frame " + std::to_string(index) + " is past the end (" +
            std::to_string(frameCount_) + " frames)";
    return false;
}

std::unique_ptr<VideoInput> openVideoInput(const std::string &name, std::string &error) {
    if (name.empty()) {
        error = "no input named";
        return nullptr;
    }
    // Built-in and raw names are tested before the extension tests, since both carry colons and
    // raw names carry a file name. A sequence pattern is taken only when it also contains '*';
    // otherwise the name goes on to the list, y4m and picture tests.
    if (isBuiltinClipName(name)) return openBuiltinClip(name, error);
    if (name.compare(0, kRawPrefix.size(), kRawPrefix) == 0) return openRawBgra(name, error);
    if (isSequencePattern(name) && name.find('*') != std::string::npos)
        return openPictureSequence(name, error);
    if (isListFileName(name)) return openListFile(name, error);
    if (endsWithNoCase(name, ".y4m")) return openY4m(name, error);
    if (endsWithNoCase(name, ".wav")) {
        error = fileError(name,
                          "is a sound file; name the pictures as the input (the sound "
                          "file beside them is found by its name)");
        return nullptr;
    }
    return openPictureFile(name, error);
}

// Built-in clip names come back unchanged.
std::string companionSoundName(const std::string &videoName) {
    if (isBuiltinClipName(videoName)) return videoName;
    std::string name = videoName;
    if (name.compare(0, kRawPrefix.size(), kRawPrefix) == 0) {
        const size_t colon = name.find(':', kRawPrefix.size());
        // The file name is what follows the colon after the size: "bgra:640x480:cap/a.raw" gives
        // "cap/a.raw". With no such colon the name becomes empty, giving ".wav".
        name = colon == std::string::npos ? std::string() : name.substr(colon + 1);
    }
    // The extension of the last path piece ('/', '\' or ':' end a folder).
    const size_t piece = name.find_last_of("/\\:");
    const size_t dot = name.find_last_of('.');
    // Only a dot in the last piece counts: "dir.v/clip" keeps its whole name and gives
    // "dir.v/clip.wav".
    if (dot != std::string::npos && (piece == std::string::npos || dot > piece)) name.erase(dot);
    name += ".wav";
    name.erase(std::remove(name.begin(), name.end(), '?'), name.end());
    return name;
}

}  // namespace qel::media::input
