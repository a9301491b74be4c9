#include "video/candidate_pruning.h"

#include <utility>

#include "platform/messages.h"
#include "video/block_coder.h"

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

int pruneStaircase(Candidate *list, int n) {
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

int pruneHull(Candidate *list, int n, uint32_t &bandwidthErrors) {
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

int thin(Candidate *list, int n, int limit) {
    if (n <= limit || limit <= 0) return n;
    if (limit == 1) return 1;
    for (int i = 0; i < limit; ++i) list[i] = list[static_cast<int64_t>(i) * (n - 1) / (limit - 1)];
    return limit;
}

}  // namespace tavi::video
