// The pruning rules on a compact copy of the list: rates, errors and the
// candidates' places in separate arrays, moved about exactly as the defining
// walks (candidate_pruning_walks.cpp) move the candidates, so equal
// candidates are decided the same way. The hull compares slopes as integer
// cross products, which order them as the doubles do while the products
// stay below 2^52; beyond that the defining walk runs.
#include "video/candidate_pruning.h"

#include <algorithm>
#include <utility>

#include "platform/messages.h"
#include "video/block_coder.h"

namespace tavi::video {
namespace {

// Longer lists (which the coder does not make) take the defining walks.
constexpr int kCompactLimit = 256;

// Cheaper: a smaller rate, or the same rate and a smaller error.
inline bool cheaper(int32_t rate, int32_t error, int32_t thanRate, int32_t thanError) {
    return rate < thanRate || (rate == thanRate && error < thanError);
}

// Puts the candidates list[places[k]], k < n, in that order at the front of
// list.
template <class Place>
int takeInOrder(Candidate *list, const Place *places, int n) {
    Candidate front[kCompactLimit];
    for (int k = 0; k < n; ++k) front[k] = list[places[k]];
    std::copy(front, front + n, list);
    return n;
}

class CompactList {
public:
    // n >= 1.
    CompactList(const Candidate *list, int n) : size_(n) {
        if (n < 1) __builtin_unreachable();
        for (int i = 0; i < n; ++i) {
            rate[i] = list[i].rate;
            error[i] = list[i].error;
            place[i] = static_cast<int16_t>(i);
        }
    }
    int size() const { return size_; }
    void swap(int a, int b) {
        std::swap(rate[a], rate[b]);
        std::swap(error[a], error[b]);
        std::swap(place[a], place[b]);
    }
    // The last entry takes the place of entry i.
    void removeByLast(int i) {
        --size_;
        rate[i] = rate[size_];
        error[i] = error[size_];
        place[i] = place[size_];
    }
    // The first entry of the smallest rate, the smaller error on equal rates.
    int cheapest() const {
        int best = 0;
        for (int i = 1; i < size_; ++i)
            if (cheaper(rate[i], error[i], rate[best], error[best])) best = i;
        return best;
    }
    // Puts the candidates of the first n entries, in order, at the front of
    // list (which the entries' places refer to).
    int writeFront(Candidate *list, int n) const { return takeInOrder(list, place, n); }

    int32_t rate[kCompactLimit];
    int32_t error[kCompactLimit];
    int16_t place[kCompactLimit];

private:
    int size_;
};

// The candidates that can still follow the one taken last, in no
// particular order.
class Followers {
public:
    // Those of list with a higher rate and a lower error than list[from].
    Followers(const Candidate *list, int n, int from) {
        for (int i = 0; i < n; ++i) {
            rate[count] = list[i].rate;
            error[count] = list[i].error;
            index[count] = static_cast<int16_t>(i);
            count += list[i].rate > list[from].rate && list[i].error < list[from].error;
        }
    }
    // Keeps those beyond entry k.
    void keepBeyond(int k) {
        const int32_t r = rate[k], e = error[k];
        int kept = 0;
        for (int j = 0; j < count; ++j) {
            rate[kept] = rate[j];
            error[kept] = error[j];
            index[kept] = index[j];
            kept += rate[j] > r && error[j] < e;
        }
        count = kept;
    }

    int count = 0;
    int32_t rate[kCompactLimit];
    int32_t error[kCompactLimit];
    int16_t index[kCompactLimit];
};

// The staircase walk moves a candidate only when it takes one: the chosen
// candidate and the one at the next place change places. Those places decide
// between candidates of equal rate and error (the first place wins); the
// search itself runs over the followers alone.
int staircase(Candidate *list, int n) {
    int16_t at[kCompactLimit], where[kCompactLimit];  // place -> candidate -> place
    for (int i = 0; i < n; ++i) at[i] = where[i] = static_cast<int16_t>(i);
    const auto take = [&](int place, int candidate) {
        const int other = at[place], from = where[candidate];
        at[place] = static_cast<int16_t>(candidate);
        at[from] = static_cast<int16_t>(other);
        where[candidate] = static_cast<int16_t>(place);
        where[other] = static_cast<int16_t>(from);
    };
    int first = 0;
    for (int i = 1; i < n; ++i)
        if (cheaper(list[i].rate, list[i].error, list[first].rate, list[first].error)) first = i;
    take(0, first);
    int taken = 1;
    if (list[first].error != 0) {
        Followers next(list, n, first);
        while (next.count > 0) {
            int best = 0;
            for (int k = 1; k < next.count; ++k) {
                const bool same =
                    next.rate[k] == next.rate[best] && next.error[k] == next.error[best];
                if (cheaper(next.rate[k], next.error[k], next.rate[best], next.error[best]) ||
                    (same && where[next.index[k]] < where[next.index[best]]))
                    best = k;
            }
            take(taken++, next.index[best]);
            if (next.error[best] == 0) break;
            next.keepBeyond(best);
        }
    }
    return takeInOrder(list, at, taken);
}

// Rates and errors are non-negative and the product of their largest values
// stays below 2^52, where distinct slopes (e - e') / (r' - r) never round to
// the same double and integer cross products order them as the doubles do.
bool slopesExact(const Candidate *list, int n) {
    int32_t rate = 0, error = 0;
    for (int i = 0; i < n; ++i) {
        if (list[i].rate < 0 || list[i].error < 0) return false;
        rate = std::max(rate, list[i].rate);
        error = std::max(error, list[i].error);
    }
    return uint64_t(rate) * uint64_t(error) < (uint64_t{1} << 52);
}

int hull(Candidate *list, int n, uint32_t &bandwidthErrors) {
    CompactList c(list, n);
    c.swap(0, c.cheapest());
    const int32_t smallest = *std::min_element(c.error, c.error + n);
    int current = 0;
    while (c.error[current] != smallest) {
        const int64_t rate = c.rate[current], error = c.error[current];
        int next = -1;
        int64_t nextGain = 0, nextIncrease = 1;
        for (int i = current + 1; i < c.size();) {
            if (c.rate[i] <= rate || c.error[i] >= error) {
                c.removeByLast(i);  // examined again in its new place
                continue;
            }
            // The largest removal per rate, the smaller increase on equal
            // slopes.
            const int64_t gain = error - c.error[i], increase = c.rate[i] - rate;
            const int64_t ahead = gain * nextIncrease, behind = nextGain * increase;
            if (next < 0 || ahead > behind || (ahead == behind && increase < nextIncrease)) {
                next = i;
                nextGain = gain;
                nextIncrease = increase;
            }
            ++i;
        }
        if (next < 0) {
            ++bandwidthErrors;
            return c.writeFront(list, c.size());
        }
        c.swap(current + 1, next);
        ++current;
    }
    return c.writeFront(list, current + 1);
}

}  // namespace

int pruneStaircase(Candidate *list, int n) {
    if (n <= 1) return n < 0 ? 0 : n;
    return n <= kCompactLimit ? staircase(list, n) : pruneStaircaseWalk(list, n);
}

int pruneHull(Candidate *list, int n, uint32_t &bandwidthErrors) {
    if (n <= 1) return n < 0 ? 0 : n;
    return n <= kCompactLimit && slopesExact(list, n) ? hull(list, n, bandwidthErrors)
                                                      : pruneHullWalk(list, n, bandwidthErrors);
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
