// The headers of Tavi and Zarvel files as they stand in the file, for
// showing them: Tavi files of any version the suite knows (f to i) with
// their track tables, as far as the file holds them; the fields of a Zarvel
// header that the suite reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qel::info {

struct TaviTrackTables {
    uint32_t largestPacket = 0;  // table A
    uint32_t format = 0;         // table B: rate and flags
    uint32_t identifier = 0;     // table C
};

struct TaviHeader {
    char magic[5] = {};
    uint32_t sizeMinus8 = 0;
    uint32_t framesPresent = 0;
    uint32_t largestFrame = 0;
    uint32_t framesDeclared = 0;
    uint32_t width = 0, height = 0;
    uint32_t rateNum = 0, rateDen = 0;
    uint32_t videoFlags = 0;
    uint32_t trackCount = 0;
    uint64_t fileSize = 0;
    bool tablesComplete = true;  // the track tables lie inside the file
    std::vector<TaviTrackTables> tracks;

    uint32_t scaleMode() const { return videoFlags >> 28; }
};

struct ZarvelHeader {
    char magic[5] = {};
    int32_t frameCount = 0;
    int32_t rateField = 0;  // >= 0 milliseconds per frame, < 0 minus the frame time
};

// The first four bytes; false when the file has fewer.
bool ReadMagic(const std::string &path, char (&magic)[5]);
// False when the file can't be read or is shorter than a header.
bool ReadTaviHeader(const std::string &path, TaviHeader &header);
bool ReadZarvelHeader(const std::string &path, ZarvelHeader &header);

// "0 (none)", "1 (height halved)", ...
std::string ScaleModeText(uint32_t mode);

}  // namespace qel::info
