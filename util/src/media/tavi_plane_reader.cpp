/*
 * Decodes one plane in 8x8 blocks, block row by block row, writing each block straight into
 * picture. Most values come from nine bundles, each with its own prefix code: PlaneReader first
 * reads every bundle's tree header, then before each block row lets every bundle read its next
 * chunk, and each block takes values in the order its type demands, with a few fields read
 * directly from the bit reader. Inter blocks copy or predict from previous at a motion offset.
 * After the last row every bundle must be empty and the word-aligned end must fall within the
 * data.
 */
#include "media/tavi_plane_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "codec/bit_reader.h"
#include "codec/dct.h"
#include "codec/plane_limits.h"
#include "codec/residue_coding.h"
#include "codec/scans.h"
#include "media/tavi_bundle_reader.h"
#include "media/tavi_coefficient_reader.h"

namespace qel::media {
namespace {

using tavi::codec::BitReader;

// Indexes into bundles_: the order must match the constructor's initialiser list, and kCount sizes
// the array.
enum Bundle { kTypes, kSubTypes, kColours, kPatterns, kX, kY, kIntraDC, kInterDC, kRuns, kCount };

class PlaneReader {
public:
    // For a key frame previous_ is cleared, so an inter block fails exactly as when no previous
    // picture is given.
    PlaneReader(const uint8_t *data, size_t size, uint32_t width, uint32_t height, bool key,
                const uint8_t *previous, uint8_t *picture)
        : in_(data, size),
          size_(size),
          width_(width),
          height_(height),
          previous_(key ? nullptr : previous),
          picture_(picture),
          bundles_{{"block types", ChunkCoding::kTypes, width, 4, 1, false},
                   {"sub-block types", ChunkCoding::kTypes, width / 2, 4, 1, false},
                   {"colours", ChunkCoding::kColours, width, 8, 64, false},
                   {"patterns", ChunkCoding::kNibblePairs, width, 8, 8, false},
                   {"x offsets", ChunkCoding::kMagnitudeSign, width, 5, 1, true},
                   {"y offsets", ChunkCoding::kMagnitudeSign, width, 5, 1, true},
                   {"intra DC", ChunkCoding::kDC, width, 11, 1, false},
                   {"inter DC", ChunkCoding::kDC, width, 11, 1, true},
                   {"runs", ChunkCoding::kPlain, width, 4, 48, false}} {}

    PlaneReadResult run();

private:
    bool fail(std::string what) {
        error_ = std::move(what);
        return false;
    }
    // Adds the current block row and column to the message; a failure after the data is exhausted
    // is reported as early end instead.
    bool failAt(const std::string &what) {
        const std::string where =
            "block row " + std::to_string(row_) + ", column " + std::to_string(column_);
        // Values run short after the data has ended: say so rather than blame the values.
        if (in_.exhausted()) return fail("plane data ends early, in " + where);
        return fail(where + ": " + what);
    }
    // On failure the error is already recorded, so every caller just returns false.
    bool take(Bundle b, int &value) {
        return bundles_[b].take(value) ||
               failAt(std::string(bundles_[b].name()) + " has no value left");
    }

    bool readRow(std::vector<uint8_t> &startedAbove, std::vector<uint8_t> &startedHere);
    bool readBlock(int type, uint8_t *dst, ptrdiff_t stride, bool scaled);
    bool readRun(uint8_t *dst, ptrdiff_t stride);
    bool readPattern(uint8_t *dst, ptrdiff_t stride);

    BitReader in_;
    size_t size_;
    uint32_t width_, height_;
    const uint8_t *previous_;
    uint8_t *picture_;
    BundleReader bundles_[kCount];
    uint32_t row_ = 0, column_ = 0;
    std::string error_;
};

PlaneReadResult PlaneReader::run() {
    PlaneReadResult result;
    // On success the result is the word-aligned count of bytes read; on failure the stored error.
    const auto done = [&](bool ok) {
        result.ok = ok;
        if (ok)
            result.bytesConsumed = static_cast<uint32_t>(in_.wordAlignedBytes());
        else
            result.error = error_;
        return result;
    };

    for (BundleReader &b : bundles_) {
        if (!b.readTrees(in_, error_)) return done(fail("tree header of " + error_));
    }
    // Running past the data shows only through exhausted(), so it is checked after each stage to
    // name where the data ran out.
    if (in_.exhausted()) return done(fail("plane data ends within the tree headers"));

    const uint32_t columns = width_ / 8;
    // startedAbove marks columns where a scaled block began in the row above; swapping after each
    // row turns this row's marks into the next row's.
    std::vector<uint8_t> startedAbove(columns, 0), startedHere(columns, 0);
    for (row_ = 0; row_ < height_ / 8; ++row_) {
        column_ = 0;
        for (BundleReader &b : bundles_) {
            if (!b.readChunkIfNeeded(in_, error_))
                return done(fail("block row " + std::to_string(row_) + ": " + error_));
        }
        if (in_.exhausted())
            return done(
                fail("plane data ends early, in the chunks of block row " + std::to_string(row_)));
        if (!readRow(startedAbove, startedHere)) return done(false);
        if (in_.exhausted())
            return done(fail("plane data ends early, in block row " + std::to_string(row_)));
        std::swap(startedAbove, startedHere);
    }
    for (BundleReader &b : bundles_) {
        if (b.valuesLeft() > 0)
            return done(fail(std::to_string(b.valuesLeft()) + " " + b.name() +
                             " values left over after the last block row"));
    }
    // Reading may end inside a word that only partly lies in the data; that counts as a short
    // stream.
    if (in_.wordAlignedBytes() > size_)
        return done(fail("plane data ends inside its final 32-bit word"));
    return done(true);
}

bool PlaneReader::readRow(std::vector<uint8_t> &startedAbove, std::vector<uint8_t> &startedHere) {
    const uint32_t columns = width_ / 8, rows = height_ / 8;
    std::fill(startedHere.begin(), startedHere.end(), 0);
    // column_ advances by 1 for an ordinary block and by 2 for a scaled one.
    for (column_ = 0; column_ < columns;) {
        const ptrdiff_t stride = width_;
        uint8_t *dst = picture_ + (row_ * 8) * stride + column_ * 8;
        int type;
        if (!take(kTypes, type)) return false;
        if (type != 1) {
            if (!readBlock(type, dst, stride, false)) return false;
            ++column_;
            continue;
        }
        // A scaled block covers two columns and two rows; in its bottom row
        // the type comes again with nothing else.
        if (!startedAbove[column_]) {
            // Both the next column and next row must exist: e.g. with 4 columns, a scaled block at
            // column 3 fails.
            if (column_ + 1 >= columns || row_ + 1 >= rows)
                return failAt("scaled block does not fit in the plane");
            int sub;
            if (!take(kSubTypes, sub)) return false;
            uint8_t small[64];
            // The sub-block is decoded into an 8x8 buffer of stride 8, then each pixel is doubled
            // both ways: pixel (y, x) of dst takes (y/2, x/2) of small.
            if (!readBlock(sub, small, 8, true)) return false;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) dst[y * stride + x] = small[(y / 2) * 8 + x / 2];
            startedHere[column_] = 1;
        }
        column_ += 2;
    }
    return true;
}

// Reads the block of the given type into dst; a scaled block's sub-block
// may only be a run, intra, fill, pattern or raw block.
bool PlaneReader::readBlock(int type, uint8_t *dst, ptrdiff_t stride, bool scaled) {
    // None of these types predicts from the previous picture, so a sub-block never reads previous_
    // with the buffer's stride of 8.
    if (scaled && type != 3 && type != 5 && type != 6 && type != 8 && type != 9)
        return failAt("sub-block type " + std::to_string(type) + " cannot be scaled");
    const ptrdiff_t pstride = width_;
    const uint8_t *pred = nullptr;
    // Types 0, 2, 4 and 7 predict from the previous picture; type 0 uses offset (0, 0), the others
    // read dx, then dy.
    if (type == 0 || type == 2 || type == 4 || type == 7) {
        if (previous_ == nullptr)
            return failAt("block type " + std::to_string(type) +
                          " refers to a previous picture, but there is none");
        int dx = 0, dy = 0;
        if (type != 0 && !(take(kX, dx) && take(kY, dy))) return false;
        const int64_t x = int64_t{column_} * 8 + dx, y = int64_t{row_} * 8 + dy;
        // The whole 8x8 source must lie in the previous picture: e.g. column 0 with dx = -1 gives
        // x = -1 and fails; 64-bit arithmetic keeps the sums from overflowing.
        if (x < 0 || y < 0 || x + 8 > width_ || y + 8 > height_)
            return failAt("motion offset (" + std::to_string(dx) + ", " + std::to_string(dy) +
                          ") points outside the plane");
        pred = previous_ + y * pstride + x;
    }
    switch (type) {
        case 0:
        case 2:
            for (int y = 0; y < 8; ++y) std::memcpy(dst + y * stride, pred + y * pstride, 8);
            return true;
        case 3:
            return readRun(dst, stride);
        case 4: {
            // 7 bits give 1 to 128 steps for the residue decoding; each sum with the prediction is
            // cut to 8 bits, so it wraps modulo 256.
            const unsigned steps = in_.read(7) + 1;
            int16_t residue[64];
            tavi::codec::decodeResidue(in_, steps, residue);
            for (int i = 0; i < 64; ++i)
                dst[(i / 8) * stride + i % 8] =
                    static_cast<uint8_t>(pred[(i / 8) * pstride + i % 8] + residue[i]);
            return true;
        }
        case 5:
        case 7: {
            int dc;
            // Type 5 takes its DC from the intra DC bundle, type 7 from the inter DC bundle; the
            // other coefficients and the 4-bit quantiser come directly from the bitstream.
            if (!take(type == 5 ? kIntraDC : kInterDC, dc)) return false;
            int16_t coefs[64] = {};
            coefs[0] = static_cast<int16_t>(dc);
            readCoefficients(in_, coefs);
            const unsigned q = in_.read(4);
            if (type == 5)
                tavi::codec::inverseDCTIntra(dst, stride, coefs, q);
            else
                tavi::codec::inverseDCTInter(dst, stride, pred, pstride, coefs, q);
            return true;
        }
        case 6: {
            int colour;
            if (!take(kColours, colour)) return false;
            for (int y = 0; y < 8; ++y) std::memset(dst + y * stride, colour, 8);
            return true;
        }
        case 8:
            return readPattern(dst, stride);
        case 9:
            // Raw block: 64 colours in row order.
            for (int i = 0; i < 64; ++i) {
                int colour;
                if (!take(kColours, colour)) return false;
                dst[(i / 8) * stride + i % 8] = static_cast<uint8_t>(colour);
            }
            return true;
        default:
            return failAt("unknown block type " + std::to_string(type));
    }
}

// The scan index (4 bits), then runs up to position 63: each a length - 1
// from the runs bundle and a flag bit (1: one colour for the whole run, 0: a
// colour per pixel); when the runs end at 63, one more colour for it.
bool PlaneReader::readRun(uint8_t *dst, ptrdiff_t stride) {
    // Pixels are gathered in run order into v, then placed through the chosen scan: v[k] goes to
    // position order[k].
    const uint8_t *order = tavi::codec::kRunScans[in_.read(4)];
    uint8_t v[64];
    int p = 0;
    // Stops once p reaches 63 or 64: e.g. runs of 40 and 23 leave p at 63, and the last pixel
    // takes one more colour below.
    while (p < 63) {
        int length;
        if (!take(kRuns, length)) return false;
        ++length;
        if (p + length > 64) return failAt("run block runs past its 64 pixels");
        const bool repeat = in_.read(1) != 0;
        int colour = 0;
        for (int i = 0; i < length; ++i) {
            // A repeated run takes one colour and reuses it for the rest; otherwise each pixel
            // takes its own.
            if ((i == 0 || !repeat) && !take(kColours, colour)) return false;
            v[p + i] = static_cast<uint8_t>(colour);
        }
        p += length;
    }
    if (p == 63) {
        int colour;
        if (!take(kColours, colour)) return false;
        v[63] = static_cast<uint8_t>(colour);
    }
    for (int k = 0; k < 64; ++k) dst[(order[k] / 8) * stride + order[k] % 8] = v[k];
    return true;
}

// Two colours (bit value 0 takes the first), then eight row bytes, row 0
// first, bit j for column j.
bool PlaneReader::readPattern(uint8_t *dst, ptrdiff_t stride) {
    int colours[2], row;
    if (!take(kColours, colours[0]) || !take(kColours, colours[1])) return false;
    for (int y = 0; y < 8; ++y) {
        if (!take(kPatterns, row)) return false;
        for (int x = 0; x < 8; ++x)
            dst[y * stride + x] = static_cast<uint8_t>(colours[row >> x & 1]);
    }
    return true;
}

}  // namespace

PlaneReadResult readPlane(const uint8_t *data, size_t size, uint32_t width, uint32_t height,
                          bool key, const uint8_t *previous, uint8_t *picture) {
    // Checked before any reading, so PlaneReader can assume whole 8x8 blocks within kMaxPlaneSide.
    if (width == 0 || height == 0 || width % 8 != 0 || height % 8 != 0 ||
        width > tavi::codec::kMaxPlaneSide || height > tavi::codec::kMaxPlaneSide) {
        PlaneReadResult result;
        result.error = "plane size " + std::to_string(width) + "x" + std::to_string(height) +
                       " is not a whole number of 8x8 blocks of at most " +
                       std::to_string(tavi::codec::kMaxPlaneSide) + " pixels a side";
        return result;
    }
    // Null data is accepted with size 0; the empty stream then fails while reading the tree
    // headers.
    if (picture == nullptr || (data == nullptr && size > 0)) {
        PlaneReadResult result;
        result.error = "no picture or no data to decode";
        return result;
    }
    return PlaneReader(data, size, width, height, key, previous, picture).run();
}

}  // namespace qel::media
