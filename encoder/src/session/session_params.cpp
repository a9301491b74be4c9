/*
 * Decodes TaviMake's packed arguments. splitFlags reads the decimal digits of flags into a scaling
 * mode and plane flags, and scaledSize shrinks the picture by that mode. reduceFrameRate
 * normalises the rate, clampPreviewFrames bounds the queue, and initPlaneStats seeds the cost
 * model for the four planes from fixed starting groups.
 */
#include "session/session_params.h"

#include <algorithm>
#include <utility>

namespace tavi {

VideoFormat splitFlags(uint32_t flags) {
    // Example: flags 1103 gives scaling mode 3, grayscale (the hundreds digit is 1) and alpha
    // (1103 / 1000 = 1).
    VideoFormat format{flags % 100, 0};
    if (format.scaleMode > 5) format.scaleMode = 0;
    if ((flags / 100) % 10 != 0) format.videoFlags |= TAVI_FLAG_GRAYSCALE;
    if (flags / 1000 != 0) format.videoFlags |= TAVI_FLAG_ALPHA;
    return format;
}

void scaledSize(uint32_t scaleMode, uint32_t &width, uint32_t &height) {
    if (scaleMode >= 3 && scaleMode <= 5) width >>= 1;
    if (scaleMode == 1 || scaleMode == 2 || scaleMode == 4 || scaleMode == 5) height >>= 1;
}

void reduceFrameRate(uint32_t &num, uint32_t &den) {
    for (;;) {
        uint32_t larger = std::max(num, den);
        uint32_t smaller = std::min(num, den);
        while (smaller != 0) larger = std::exchange(smaller, larger % smaller);
        if (larger <= 1) return;
        num /= larger;
        den /= larger;
    }
}

uint32_t clampPreviewFrames(uint32_t previewFrames) {
    return std::clamp<uint32_t>(previewFrames, 2, TAVI_MAX_QUEUE);
}

namespace {

struct GroupStart {
    uint32_t min;
    uint32_t max;
    uint32_t sample[4];  // Y, Cr, Cb, alpha
};

void fillGroup(TaviStatsGroup &group, const GroupStart &start, int plane) {
    group.min = start.min;
    group.max = start.max;
    for (int i = 0; i < 4; i++) {
        // Every slot of the group gets the same sample, the one for this plane, with weight 10.
        group.sample[i] = start.sample[plane];
        group.weight[i] = 10;
    }
}

}  // namespace

void initPlaneStats(TaviPlaneStats (&stats)[4]) {
    static constexpr GroupStart kBlockTypes{102, 1024, {17, 12, 12, 13}};
    static constexpr GroupStart kSubBlockTypes{76, 1024, {13, 10, 10, 9}};
    static constexpr GroupStart kPatterns{8192, 16384, {510, 550, 550, 510}};
    static constexpr GroupStart kMotion{1024, 2560, {80, 90, 90, 70}};
    static constexpr GroupStart kIntraDc{1152, 2816, {94, 98, 98, 92}};
    static constexpr GroupStart kInterDc{947, 2816, {60, 65, 65, 57}};
    static constexpr GroupStart kRuns{384, 1024, {35, 35, 35, 31}};
    for (int plane = 0; plane < 4; plane++) {
        TaviPlaneStats &s = stats[plane];
        s = TaviPlaneStats{};
        fillGroup(s.g0, kBlockTypes, plane);
        fillGroup(s.g1, kSubBlockTypes, plane);
        s.colourMin = 640;
        s.colourMax = 2048;
        fillGroup(s.g3, kPatterns, plane);
        fillGroup(s.g4, kMotion, plane);
        fillGroup(s.g5, kIntraDc, plane);
        fillGroup(s.g6, kInterDc, plane);
        fillGroup(s.g7, kRuns, plane);
    }
}

}  // namespace tavi
