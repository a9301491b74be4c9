// The pruning rules walked over a shrinking copy of the candidates that can
// still follow: each step keeps only those with a higher rate and a lower
// error than the candidate just taken, and hull slopes are compared exactly
// as integer cross products. The defining walks (candidate_pruning_walks.cpp)
// move candidates about as they go, and that order picks between candidates
// of equal rate and error; where such a pair could be taken, and where
// products could exceed what a double holds exactly, the defining walk runs
// instead, so the results are always the same.
#include "video/candidate_pruning.h"

#include <algorithm>
#include <utility>

#include "platform/messages.h"
#include "video/block_coder.h"

namespace tavi::video {
namespace {

// Longer lists (which the coder does not make) take the defining walks.
constexpr int kFastLimit = 256;

// The candidates that can still follow the one taken last.
class Followers {
public:
    // Those of list with rate > rate and error < error.
    Followers(const Candidate *list, int n, int32_t rate, int32_t error) {
        for (int i = 0; i < n; ++i) {
            rate_[count_] = list[i].rate;
            error_[count_] = list[i].error;
            index_[count_] = static_cast<int16_t>(i);
            count_ += list[i].rate > rate && list[i].error < error;
        }
    }
    int count() const { return count_; }
    int32_t rate(int k) const { return rate_[k]; }
    int32_t error(int k) const { return error_[k]; }
    int index(int k) const { return index_[k]; }
    // Keeps those beyond the candidate k.
    void keepBeyond(int k) {
        const int32_t rate = rate_[k], error = error_[k];
        int kept = 0;
        for (int j = 0; j < count_; ++j) {
            rate_[kept] = rate_[j];
            error_[kept] = error_[j];
            index_[kept] = index_[j];
            kept += rate_[j] > rate && error_[j] < error;
        }
        count_ = kept;
    }

private:
    int32_t rate_[kFastLimit];
    int32_t error_[kFastLimit];
    int16_t index_[kFastLimit];
    int count_ = 0;
};

// The first candidate of the smallest rate, the smaller error on equal rates.
int cheapest(const Candidate *list, int n) {
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (list[i].rate < list[best].rate ||
            (list[i].rate == list[best].rate && list[i].error < list[best].error))
            best = i;
    return best;
}

// Puts the taken candidates, in order, at the front of list.
int takeInOrder(Candidate *list, const int *taken, int count) {
    Candidate chosen[kFastLimit];
    for (int k = 0; k < count; ++k) chosen[k] = list[taken[k]];
    std::copy(chosen, chosen + count, list);
    return count;
}

constexpr int kWalkOrderMatters = -1;

// The staircase; kWalkOrderMatters when two candidates of equal rate and
// error compete for a step.
int staircase(Candidate *list, int n) {
    int taken[kFastLimit];
    int count = 0;
    taken[count++] = cheapest(list, n);
    const Candidate &first = list[taken[0]];
    if (first.error == 0) return takeInOrder(list, taken, count);
    Followers next(list, n, first.rate, first.error);
    while (next.count() > 0) {
        int best = 0;
        bool tie = false;
        for (int k = 1; k < next.count(); ++k) {
            if (next.rate(k) < next.rate(best) ||
                (next.rate(k) == next.rate(best) && next.error(k) < next.error(best))) {
                best = k;
                tie = false;
            } else {
                tie |= next.rate(k) == next.rate(best) && next.error(k) == next.error(best);
            }
        }
        if (tie) return kWalkOrderMatters;
        taken[count++] = next.index(best);
        if (next.error(best) == 0) break;
        next.keepBeyond(best);
    }
    return takeInOrder(list, taken, count);
}

// Rates and errors are non-negative and their spans' products stay below
// 2^52, where distinct slopes (e - e') / (r' - r) never round to the same
// double and integer cross products order them as the doubles do.
bool slopesExact(const Candidate *list, int n) {
    int32_t rate = 0, error = 0;
    for (int i = 0; i < n; ++i) {
        if (list[i].rate < 0 || list[i].error < 0) return false;
        rate = std::max(rate, list[i].rate);
        error = std::max(error, list[i].error);
    }
    return uint64_t(rate) * uint64_t(error) < (uint64_t{1} << 52);
}

// The hull; kWalkOrderMatters when two candidates of equal rate and error
// compete for a step, when the slopes need the doubles' rounding, or when
// the walk cannot reach the smallest error.
int hull(Candidate *list, int n) {
    if (!slopesExact(list, n)) return kWalkOrderMatters;
    int taken[kFastLimit];
    int count = 0;
    taken[count++] = cheapest(list, n);
    int32_t smallest = list[0].error;
    for (int i = 1; i < n; ++i) smallest = std::min(smallest, list[i].error);
    int32_t rate = list[taken[0]].rate, error = list[taken[0]].error;
    if (error == smallest) return takeInOrder(list, taken, count);
    Followers next(list, n, rate, error);
    while (error != smallest) {
        if (next.count() == 0) return kWalkOrderMatters;
        // The largest removal per rate, the smaller increase on equal slopes.
        int best = 0;
        int64_t bestGain = error - next.error(0), bestIncrease = next.rate(0) - int64_t{rate};
        bool tie = false;
        for (int k = 1; k < next.count(); ++k) {
            const int64_t gain = error - next.error(k), increase = next.rate(k) - int64_t{rate};
            const int64_t ahead = gain * bestIncrease, behind = bestGain * increase;
            if (ahead > behind || (ahead == behind && increase < bestIncrease)) {
                best = k;
                bestGain = gain;
                bestIncrease = increase;
                tie = false;
            } else {
                tie |= ahead == behind && increase == bestIncrease;
            }
        }
        if (tie) return kWalkOrderMatters;
        taken[count++] = next.index(best);
        rate = next.rate(best);
        error = next.error(best);
        next.keepBeyond(best);
    }
    return takeInOrder(list, taken, count);
}

}  // namespace

int pruneStaircase(Candidate *list, int n) {
    if (n <= 1) return n < 0 ? 0 : n;
    const int count = n <= kFastLimit ? staircase(list, n) : kWalkOrderMatters;
    return count != kWalkOrderMatters ? count : pruneStaircaseWalk(list, n);
}

int pruneHull(Candidate *list, int n, uint32_t &bandwidthErrors) {
    if (n <= 1) return n < 0 ? 0 : n;
    const int count = n <= kFastLimit ? hull(list, n) : kWalkOrderMatters;
    return count != kWalkOrderMatters ? count : pruneHullWalk(list, n, bandwidthErrors);
}

int pruneHull(Candidate *list, int n) {
    uint32_t errors = 0;
    n = pruneHull(list, n, errors);
    showBandwidthErrors(errors);
    return n;
}

void showBandwidthErrors(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        qel::platform::showMessage(kBandwidthError, kTaviErrorCaption);
}

int thin(Candidate *list, int n, int limit) {
    if (n <= limit || limit <= 0) return n;
    if (limit == 1) return 1;
    for (int i = 0; i < limit; ++i) list[i] = list[static_cast<int64_t>(i) * (n - 1) / (limit - 1)];
    return limit;
}

}  // namespace tavi::video
