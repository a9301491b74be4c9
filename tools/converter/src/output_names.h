// Names of the converter's outputs, and writing each one under a temporary
// name that is moved into place once it is complete.
#pragma once

#include <cstdint>
#include <string>

namespace taviconv {

// Numbered pictures: a run of '?' in the output name is replaced by the
// frame number with at least that many digits (frame????.png: frame0007.png);
// a name without one gets the number, with at least 4 digits, in front of
// its extension (clip.png: clip0007.png). Anything from a '*' on (a
// sequence range) is dropped.
class PictureNames {
public:
    explicit PictureNames(const std::string &output);
    std::string name(uint32_t number) const;

private:
    std::string prefix_, suffix_;
    uint32_t digits_ = 4;
};

// The sound file of a track (counting from 1): the output with the
// extension ".wav", without its run of '?' and range; when several tracks
// are written, "-<track>" goes in front of the extension.
std::string soundName(const std::string &output, uint32_t track, bool severalTracks);

// A file being written: "<name>.tmp" until commit() moves it to its name;
// a file not committed is removed.
class PendingFile {
public:
    explicit PendingFile(std::string name);
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    const std::string &tempName() const { return temp_; }
    // False with a message when the move fails.
    bool commit(std::string &error);

private:
    std::string name_, temp_;
    bool committed_ = false;
};

}  // namespace taviconv
