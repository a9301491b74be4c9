// The pruning rules walked as they are defined: every step looks at every
// remaining candidate, slopes are compared as doubles, and the order in
// which candidates are moved about decides between equal ones.
#include <utility>

#include "video/candidate_pruning.h"

namespace tavi::video {
namespace {

// Cheaper, or as cheap with a smaller error.
template <class Rate>
bool cheaper(const Candidate &a, const Candidate &b) {
    const Rate ra = static_cast<Rate>(a.rate), rb = static_cast<Rate>(b.rate);
    return ra < rb || (ra == rb && a.error < b.error);
}

template <class Rate>
void cheapestToFront(Candidate *list, int n) {
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (cheaper<Rate>(list[i], list[best])) best = i;
    std::swap(list[0], list[best]);
}

}  // namespace

int pruneStaircaseWalk(Candidate *list, int n) {
    if (n <= 0) return 0;
    cheapestToFront<int32_t>(list, n);
    int current = 0;
    while (list[current].error != 0) {
        const Candidate &c = list[current];
        int next = -1;
        for (int i = current + 1; i < n; ++i) {
            if (list[i].rate > c.rate && list[i].error < c.error &&
                (next < 0 || cheaper<int32_t>(list[i], list[next])))
                next = i;
        }
        if (next < 0) break;
        std::swap(list[current + 1], list[next]);
        ++current;
    }
    return current + 1;
}

int pruneHullWalk(Candidate *list, int n, uint32_t &bandwidthErrors) {
    if (n <= 0) return 0;
    cheapestToFront<uint32_t>(list, n);
    int32_t smallest = list[0].error;
    for (int i = 1; i < n; ++i)
        if (list[i].error < smallest) smallest = list[i].error;

    int current = 0;
    while (list[current].error != smallest) {
        const int64_t rate = list[current].rate, error = list[current].error;
        int next = -1;
        double nextSlope = 0;
        int64_t nextIncrease = 0;
        for (int i = current + 1; i < n;) {
            if (list[i].rate <= rate || list[i].error >= error) {
                list[i] = list[--n];  // examined again in its new place
                continue;
            }
            const int64_t increase = list[i].rate - rate;
            const double slope =
                static_cast<double>(error - list[i].error) / static_cast<double>(increase);
            if (next < 0 || slope > nextSlope || (slope == nextSlope && increase < nextIncrease)) {
                next = i;
                nextSlope = slope;
                nextIncrease = increase;
            }
            ++i;
        }
        if (next < 0) {
            ++bandwidthErrors;
            return n;
        }
        std::swap(list[current + 1], list[next]);
        ++current;
    }
    return current + 1;
}

}  // namespace tavi::video
