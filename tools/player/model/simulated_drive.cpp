/*
 * Models a drive reading a file's records in order at a fixed speed. open sets the bytes already
 * read, start anchors the clock, and arrival turns the bytes still missing up to a frame's record
 * end into a time. consume records the used frames and re-anchors the read position at the call
 * time, capped by limit(). A speed of 0 turns these steps off.
 */
#include "simulated_drive.h"

#include <algorithm>
#include <limits>

namespace qel::player {
namespace {

constexpr int64_t kMicros = 1000000;

// Microseconds, rounded up, to read bytes at speed.
int64_t readingTime(uint64_t bytes, uint64_t speed) {
    // The 128-bit product keeps bytes times a million from overflowing; for example, 1 byte at 3
    // bytes per second gives (1000000 + 2) / 3 = 333334 microseconds.
    const unsigned __int128 scaled = (unsigned __int128)bytes * kMicros;
    return int64_t((scaled + speed - 1) / speed);
}

}  // namespace

SimulatedDrive::SimulatedDrive(uint64_t bytesPerSecond, uint64_t readAhead,
                               std::vector<uint64_t> recordEnds)
    : speed_(bytesPerSecond), readAhead_(readAhead), ends_(std::move(recordEnds)) {
    total_ = ends_.empty() ? 0 : ends_.back();
}

int64_t SimulatedDrive::open(uint64_t headerBytes, bool fill, bool preload) {
    if (!limited()) return 0;
    uint64_t ahead = 0;
    if (preload)
        ahead = total_;
    else if (fill)
        ahead = std::min(readAhead_, total_);
    position_ = ahead;
    return readingTime(headerBytes + ahead, speed_);
}

void SimulatedDrive::start(int64_t now) {
    since_ = now;
}

uint64_t SimulatedDrive::limit() const {
    const uint64_t needed = nextRecord_ < ends_.size() ? ends_[nextRecord_] : total_;
    // Reading stops at the larger of the used bytes plus read-ahead and the next unused record's
    // end, never past the file: used 1000, read-ahead 500 and next end 2000 give 2000.
    return std::min(total_, std::max(consumed_ + readAhead_, needed));
}

uint64_t SimulatedDrive::positionAt(int64_t now) const {
    const uint64_t top = limit();
    if (position_ >= top || now <= since_) return position_;
    const unsigned __int128 read = (unsigned __int128)(now - since_) * speed_ / kMicros;
    return read >= top - position_ ? top : position_ + uint64_t(read);
}

int64_t SimulatedDrive::arrival(uint32_t frame) const {
    if (!limited() || frame >= ends_.size()) return std::numeric_limits<int64_t>::min();
    const uint64_t needed = ends_[frame];
    if (position_ >= needed) return since_;
    return since_ + readingTime(needed - position_, speed_);
}

void SimulatedDrive::consume(uint32_t frame, int64_t now) {
    // Frames already used are ignored, so consumed_ never moves back.
    if (!limited() || frame >= ends_.size() || frame < nextRecord_) return;
    // This must run before consumed_ and nextRecord_ change, because positionAt's cap depends on
    // them.
    position_ = positionAt(now);
    since_ = now;
    consumed_ = ends_[frame];
    nextRecord_ = frame + 1;
}

}  // namespace qel::player
