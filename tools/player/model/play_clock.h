// The clock the player reads: microseconds from any fixed origin. The
// program uses the steady clock; tests drive a manual one, so that every
// decision of the player is deterministic.
#pragma once

#include <cstdint>

namespace qel::player {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t now() = 0;
};

class SteadyClock final : public Clock {
public:
    int64_t now() override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t start = 0) : now_(start) {}
    int64_t now() override { return now_; }
    void advance(int64_t micros) { now_ += micros; }

private:
    int64_t now_;
};

}  // namespace qel::player
