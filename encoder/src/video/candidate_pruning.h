// The rules that cut a block's candidate list down to the useful ones. Each
// works in place and returns the new length; the result lies in order of
// strictly rising rate and strictly falling error. "Moving to the front"
// swaps the chosen candidate with the first entry; among candidates of
// equal rate and equal error the one met first wins.
#pragma once

#include <cstdint>

#include "video/candidate.h"

namespace tavi::video {

// Message (caption "Tavi Error") of a list whose hull walk cannot reach its
// smallest error; only inconsistent rates can cause it.
inline constexpr const char *kBandwidthError = "Bandwidth error!";

// The monotone staircase: from the cheapest candidate (the smaller error on
// equal rates), each next one is the cheapest of those with a higher rate
// and a lower error; it ends at an error of 0.
int pruneStaircase(Candidate *list, int n);

// The lower convex hull of error over rate: from the cheapest candidate,
// each next one removes the most error per rate (the smaller rate increase
// on equal slopes), until the list's smallest error is reached. Later
// candidates that cost no more or leave no less error are removed by
// putting the last candidate in their place. When the walk cannot reach the
// smallest error, "Bandwidth error!" is shown and the whole list left after
// the removals is the result.
int pruneHull(Candidate *list, int n);
// The same, but a walk that cannot reach the smallest error adds 1 to
// bandwidthErrors instead of showing the message, so that work spread over
// threads can show its messages afterwards in block order.
int pruneHull(Candidate *list, int n, uint32_t &bandwidthErrors);

// Shows "Bandwidth error!" count times.
void showBandwidthErrors(uint32_t count);

// The two walks as defined, looking at every remaining candidate in every
// step. pruneStaircase and pruneHull give the same results faster and fall
// back on these where equal candidates or the arithmetic make the order of
// the walk matter; tests compare the two.
int pruneStaircaseWalk(Candidate *list, int n);
int pruneHullWalk(Candidate *list, int n, uint32_t &bandwidthErrors);

// At most limit entries, evenly spread: entry floor(i * (n - 1) / (limit - 1))
// for i = 0 .. limit - 1, so the first and the last stay.
int thin(Candidate *list, int n, int limit);

}  // namespace tavi::video
