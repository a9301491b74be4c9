/*
 * Turns the counts of playback into the summary at the end and the text over the picture. Both
 * print counts through Grouped, times through seconds with three decimals, and the average rate
 * through AverageDataRate.
 */
#include "play_statistics.h"

#include <cstdio>

namespace qel::player {

uint64_t AverageDataRate(const PlayStatistics &s) {
    if (s.playedMicros <= 0) return 0;
    // The 128-bit product keeps bytes times a million from overflowing; 3,000,000 bytes over
    // 2,000,000 microseconds give 1,500,000 bytes per second.
    return uint64_t((unsigned __int128)s.bytesPlayed * 1000000u / uint64_t(s.playedMicros));
}

std::string Grouped(uint64_t value) {
    std::string digits = std::to_string(value);
    // Commas go in from the right every three digits, never before the first: "1234567" has 7
    // digits, so they go in at 4 and then 1, giving "1,234,567".
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return digits;
}

namespace {

std::string seconds(int64_t micros) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(micros) / 1e6);
    return text;
}

}  // namespace

std::string SummaryText(const PlayStatistics &s) {
    const uint64_t frames = s.framesShown + s.framesSkipped;
    std::string text;
    text += "Frames shown: " + Grouped(s.framesShown) + " of " + Grouped(frames) + "\n";
    text += "Frames skipped: " + Grouped(s.framesSkipped) + "\n";
    text += "Waits for data: " + Grouped(s.stalls);
    if (s.stalls != 0) text += " (" + seconds(s.stallMicros) + " seconds in all)";
    text += "\n";
    text += "Playing time: " + seconds(s.playedMicros) + " seconds\n";
    text += "Average data rate: " + Grouped(AverageDataRate(s)) + " bytes per second\n";
    return text;
}

std::string OverlayText(const PlayStatistics &s, const PlayPosition &p) {
    // Frame, file and loop are printed counted from 1; with loops 0 no total is printed, since
    // that means without end.
    std::string text = p.name + "  frame " + std::to_string(p.frame + 1) + " of " +
                       std::to_string(p.frames) + (p.key ? " (key)" : "");
    if (p.files > 1)
        text += "  file " + std::to_string(p.file + 1) + " of " + std::to_string(p.files);
    if (p.loops != 1)
        text += "  loop " + std::to_string(p.loop + 1) +
                (p.loops == 0 ? "" : " of " + std::to_string(p.loops));
    text += "\nshown " + Grouped(s.framesShown) + "  skipped " + Grouped(s.framesSkipped) +
            "  waits " + Grouped(s.stalls);
    if (s.stalls != 0) text += " (" + seconds(s.stallMicros) + " s)";
    text += "\ndata rate " + Grouped(p.recentRate) + " bytes/s, average " +
            Grouped(AverageDataRate(s)) + " bytes/s";
    text += "\nsound: " + p.sound;
    if (p.paused) text += "\npaused";
    if (p.stalled) text += "\nwaiting for data";
    return text;
}

}  // namespace qel::player
