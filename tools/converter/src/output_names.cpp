/*
 * Derives the converter's output names and writes each output under a temporary name. PictureNames
 * splits the output name once into a prefix, a digit width and a suffix, and name() fills in each
 * frame number; soundName derives a track's WAV name from the same text. PendingFile pairs a name
 * with "<name>.tmp": the caller writes to tempName() and then calls commit(), and the destructor
 * deletes the temporary file when commit() was not reached or failed.
 */
#include "output_names.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "qelutil_switches.h"

namespace taviconv {
namespace {

// The name without a sequence range ("*1-20") and the span of its first
// run of '?' (npos when there is none).
std::string withoutRange(const std::string &output) {
    // With no '*', find gives npos and substr keeps the whole name.
    return output.substr(0, output.find('*'));
}

}  // namespace

PictureNames::PictureNames(const std::string &output) {
    const std::string name = withoutRange(output);
    const size_t run = name.find('?');
    if (run != std::string::npos) {
        const size_t end = name.find_first_not_of('?', run);
        prefix_ = name.substr(0, run);
        suffix_ = end == std::string::npos ? "" : name.substr(end);
        digits_ = static_cast<uint32_t>((end == std::string::npos ? name.size() : end) - run);
        return;
    }
    const char *dot = HasExtension(name.c_str());
    const size_t split = dot ? static_cast<size_t>(dot - name.c_str()) : name.size();
    prefix_ = name.substr(0, split);
    suffix_ = name.substr(split);
}

std::string PictureNames::name(uint32_t number) const {
    std::string digits = std::to_string(number);
    // Only pads, never cuts: with 4 digits, 7 becomes "0007" while 12345 stays whole.
    if (digits.size() < digits_) digits.insert(0, digits_ - digits.size(), '0');
    return prefix_ + digits + suffix_;
}

std::string soundName(const std::string &output, uint32_t track, bool severalTracks) {
    std::string name = withoutRange(output);
    // Drops every '?', not only those of the first run.
    name.erase(std::remove(name.begin(), name.end(), '?'), name.end());
    const char *dot = HasExtension(name.c_str());
    name.resize(dot ? static_cast<size_t>(dot - name.c_str()) : name.size());
    if (severalTracks) name += "-" + std::to_string(track);
    return name + ".wav";
}

PendingFile::PendingFile(std::string name) : name_(std::move(name)), temp_(name_ + ".tmp") {}

PendingFile::~PendingFile() {
    if (!committed_) std::remove(temp_.c_str());
}

bool PendingFile::commit(std::string &error) {
    std::error_code failure;
    std::filesystem::rename(temp_, name_, failure);
    if (failure) {
        error = "cannot move " + temp_ + " to " + name_ + ": " + failure.message();
        return false;
    }
    committed_ = true;
    return true;
}

}  // namespace taviconv
