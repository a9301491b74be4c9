/*
 * Builds, on first use, four tables of 16 levels by 64 int32 entries from a level scale,
 * per-position cosine factors and the intra or inter base matrix. A dequantisation entry is x
 * rounded to the nearest integer, and a quantisation entry is 2^35 / x rounded the same way.
 * Listed (level, position) entries are then raised by one. quantTables returns a reference to the
 * single static instance.
 */
#include "codec/quant_tables.h"

#include <cmath>
#include <numbers>

namespace tavi::codec {
namespace {

// Scale of each quantiser level.
constexpr double kLevelScale[kQuantLevels] = {1.0,  4.0 / 3.0, 5.0 / 3.0, 2.0, 8.0 / 3.0, 3.5,
                                              4.0,  5.0,       6.0,       8.0, 12.0,      17.0,
                                              22.0, 28.0,      34.0,      44.0};

// Base weight of each coefficient, raster order.
constexpr int kIntraMatrix[64] = {16, 16, 16, 19, 16, 19, 22, 22, 22, 22, 26, 24, 26, 22, 22, 27,
                                  27, 27, 26, 26, 26, 29, 29, 29, 27, 27, 27, 26, 34, 34, 34, 29,
                                  29, 29, 27, 27, 37, 34, 34, 32, 32, 29, 29, 38, 37, 35, 35, 34,
                                  35, 40, 40, 40, 38, 38, 48, 48, 46, 46, 58, 56, 56, 69, 69, 83};
constexpr int kInterMatrix[64] = {16, 17, 17, 18, 18, 18, 19, 19, 19, 19, 20, 20, 20, 20, 20, 21,
                                  21, 21, 21, 21, 21, 22, 22, 22, 22, 22, 22, 22, 23, 23, 23, 23,
                                  23, 23, 23, 23, 24, 24, 24, 25, 24, 24, 24, 25, 26, 26, 26, 26,
                                  25, 27, 27, 27, 27, 27, 28, 28, 28, 28, 30, 30, 30, 31, 31, 33};

// One table cell: q is the level row, i the raster position.
struct Entry {
    int q;
    int i;
};

// Entries that are one larger than the rounding rule gives.
constexpr Entry kIntraDequantPlusOne[] = {
    {5, 33},  {6, 48},  {6, 53},  {7, 10},  {7, 21},  {7, 42},  {9, 8},   {9, 24},
    {9, 35},  {10, 25}, {10, 48}, {11, 2},  {11, 6},  {11, 20}, {11, 24}, {11, 28},
    {11, 33}, {11, 35}, {12, 37}, {12, 40}, {12, 51}, {12, 59}, {13, 2},  {13, 11},
    {13, 12}, {13, 20}, {13, 29}, {13, 31}, {13, 48}, {13, 60}, {14, 1},  {14, 10},
    {14, 11}, {14, 17}, {14, 18}, {14, 19}, {14, 21}, {14, 25}, {14, 26}, {14, 29},
    {14, 42}, {15, 21}, {15, 42}, {15, 44}, {15, 46}, {15, 48}};
constexpr Entry kIntraQuantPlusOne[] = {{0, 39}, {1, 2}, {1, 15}, {4, 31}, {5, 8}, {9, 31}};
constexpr Entry kInterDequantPlusOne[] = {
    {0, 18},  {1, 27},  {3, 33},  {4, 34},  {7, 18},  {8, 33},  {9, 34},  {9, 61},
    {10, 3},  {10, 37}, {10, 40}, {11, 13}, {11, 16}, {11, 18}, {11, 20}, {11, 25},
    {11, 43}, {12, 14}, {12, 19}, {12, 26}, {12, 30}, {12, 33}, {13, 43}, {13, 48},
    {13, 49}, {14, 10}, {14, 19}, {14, 22}, {14, 26}, {14, 33}, {14, 54}, {15, 12},
    {15, 17}, {15, 22}, {15, 25}, {15, 27}, {15, 41}, {15, 55}};
constexpr Entry kInterQuantPlusOne[] = {{0, 5}, {1, 59}, {3, 54}};

// x(q, i) = 65536 * s[q] * a[u] * a[v] * M[i] / 16 with a[0] = 1 and
// a[k] = sqrt(2) cos(k pi / 16).
double weight(int q, int i, const int *matrix) {
    // a(0) = 1, and e.g. a(4) = sqrt(2) * cos(pi / 4) = 1.
    const auto a = [](int k) {
        return k == 0 ? 1.0 : std::numbers::sqrt2 * std::cos(k * std::numbers::pi / 16);
    };
    // i % 8 is the column and i / 8 the row. E.g. intra q = 0, i = 0: 65536 * 1 * 1 * 1 * 16 / 16
    // = 65536, which gives D_I[0][0] = 65536 and Q_I[0][0] = 2^35 / 65536 = 524288.
    return 65536 * kLevelScale[q] * a(i % 8) * a(i / 8) * matrix[i] / 16;
}

template <size_t N>
void fill(QuantTable &table, const int *matrix, bool dequant, const Entry (&plusOne)[N]) {
    for (int q = 0; q < kQuantLevels; ++q) {
        for (int i = 0; i < 64; ++i) {
            const double x = weight(q, i, matrix);
            const double value = dequant ? x + 0.5 : 34359738368.0 / x + 0.5;  // 2^35 / x
            // floor(value + 0.5) rounds to nearest, with halves going up.
            table[q][i] = static_cast<int32_t>(std::floor(value));
        }
    }
    // Applied after all rounding; an entry listed twice would be raised twice.
    for (const Entry &e : plusOne) ++table[e.q][e.i];
}

QuantTables build() {
    QuantTables t{};
    fill(t.intraDequant, kIntraMatrix, true, kIntraDequantPlusOne);
    fill(t.intraQuant, kIntraMatrix, false, kIntraQuantPlusOne);
    fill(t.interDequant, kInterMatrix, true, kInterDequantPlusOne);
    fill(t.interQuant, kInterMatrix, false, kInterQuantPlusOne);
    return t;
}

}  // namespace

const QuantTables &quantTables() {
    // Built once under thread-safe static initialisation; every caller shares the same read-only
    // tables.
    static const QuantTables tables = build();
    return tables;
}

}  // namespace tavi::codec
