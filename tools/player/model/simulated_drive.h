// A drive of a given speed (/m, bytes per second) delivering a file in
// order. It reads ahead of the playback at most the read-ahead buffer (/e),
// but always at least the record playback waits for. Opening reads the
// header and index first, then (unless /g) fills the read-ahead buffer, or
// (with /p) the whole file, before playback begins. The player asks when a
// frame's record will have arrived and waits until then: it stalls exactly
// when the data could not have arrived at that speed.
#pragma once

#include <cstdint>
#include <vector>

namespace qel::player {

class SimulatedDrive {
public:
    // recordEnds[f]: bytes from the first record's start to the end of frame
    // f's record. A speed of 0 is a drive that keeps up with any demand.
    SimulatedDrive(uint64_t bytesPerSecond, uint64_t readAhead, std::vector<uint64_t> recordEnds);

    // Places the drive where opening leaves it and returns how long opening
    // takes: headerBytes (header and frame index), then the read-ahead buffer
    // (fill) or the whole file (preload).
    int64_t open(uint64_t headerBytes, bool fill, bool preload);
    // Playback begins: the drive reads on from now.
    void start(int64_t now);
    // When frame's record will have arrived, every record before it having
    // been used (a time not after now when it is there already).
    int64_t arrival(uint32_t frame) const;
    // Playback has used the records up to and including frame, at now.
    void consume(uint32_t frame, int64_t now);

    bool limited() const { return speed_ != 0; }

private:
    uint64_t limit() const;
    uint64_t positionAt(int64_t now) const;

    uint64_t speed_;
    uint64_t readAhead_;
    std::vector<uint64_t> ends_;
    uint64_t total_ = 0;
    uint64_t consumed_ = 0;    // bytes of the records used
    uint32_t nextRecord_ = 0;  // the first record not used
    uint64_t position_ = 0;    // bytes read at time since_
    int64_t since_ = 0;
};

}  // namespace qel::player
