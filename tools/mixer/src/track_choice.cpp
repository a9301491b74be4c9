/*
 * Reads a Tavi file's track identifiers from its header and picks the lowest identifier none of
 * them uses. Header words are little-endian 32-bit values read at fixed offsets, and any short
 * read gives an empty list.
 */
#include "track_choice.h"

#include <algorithm>
#include <fstream>

namespace qel::mixer {

namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint32_t kTrackCountAt = 40;

bool readWords(std::ifstream &in, uint64_t at, uint32_t *words, size_t count) {
    std::vector<unsigned char> bytes(count * 4);
    in.seekg(std::streamoff(at));
    if (!in.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(bytes.size())))
        return false;
    // Bytes are combined low first, so the result does not depend on the host's byte order.
    for (size_t i = 0; i < count; i++)
        words[i] = bytes[4 * i] | uint32_t(bytes[4 * i + 1]) << 8 |
                   uint32_t(bytes[4 * i + 2]) << 16 | uint32_t(bytes[4 * i + 3]) << 24;
    return true;
}

}  // namespace

std::vector<uint32_t> trackIdentifiers(const std::string &taviFile) {
    std::ifstream in(taviFile, std::ios::binary);
    in.seekg(0, std::ios::end);
    const uint64_t size = uint64_t(std::max<std::streamoff>(in.tellg(), 0));
    uint32_t count = 0;
    // The file must hold three words per track after the header before count entries are
    // allocated; a bad count, or a tellg of -1 clamped to 0, gives an empty list.
    if (!in || size < kHeaderBytes || !readWords(in, kTrackCountAt, &count, 1) ||
        kHeaderBytes + 12 * uint64_t(count) > size)
        return {};
    std::vector<uint32_t> ids(count);
    // The identifiers follow two tables of count words each.
    if (!readWords(in, kHeaderBytes + 8 * uint64_t(count), ids.data(), count)) return {};
    return ids;
}

uint32_t freeTrackId(const std::vector<uint32_t> &ids) {
    std::vector<uint32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    uint32_t id = 0;
    // Example: {3, 0, 1} sorts to 0, 1, 3, so id climbs to 2 and stops at 3. Duplicates pass
    // without effect, and an empty list gives 0.
    for (uint32_t used : sorted) {
        if (used == id)
            id++;
        else if (used > id)
            break;
    }
    return id;
}

}  // namespace qel::mixer
