// What playback counts, and the two texts made of it: the summary at the
// end (/s) and the statistics over the picture (/q).
#pragma once

#include <cstdint>
#include <string>

namespace qel::player {

struct PlayStatistics {
    uint64_t framesShown = 0;
    uint64_t framesSkipped = 0;  // decoded or jumped over without being shown
    uint64_t stalls = 0;         // waits for data that had not yet arrived (/m)
    int64_t stallMicros = 0;
    uint64_t bytesPlayed = 0;  // frame records of the frames shown and skipped
    int64_t playedMicros = 0;  // their duration at the playing rate
    uint32_t filesPlayed = 0;  // files begun (each loop counts again)
};

// Average bytes per second of the frames played (0 before any).
uint64_t AverageDataRate(const PlayStatistics &s);

// "Frames shown: ...", one line each; ends with a line break.
std::string SummaryText(const PlayStatistics &s);

// Where playback stands, for the statistics over the picture.
struct PlayPosition {
    std::string name;  // without its folder
    uint32_t frame = 0, frames = 0;
    bool key = false;
    uint32_t file = 0, files = 1;
    uint32_t loop = 0, loops = 1;  // loops 0: without end
    uint64_t recentRate = 0;       // bytes per second over the last second of frames
    std::string sound;             // what plays the sound, or why there is none
    bool paused = false, stalled = false;
};

std::string OverlayText(const PlayStatistics &s, const PlayPosition &p);

// 1234567 as "1,234,567".
std::string Grouped(uint64_t value);

}  // namespace qel::player
