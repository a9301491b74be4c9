/*
 * Tracks a pass's bytes. startPass adds the queued targets to the carry, and chargeFrame takes
 * each written frame's bytes from both the pass and the carry. clampCarry bounds the carry once
 * the pass ends.
 */
#include "driver/pass_budget.h"

#include <algorithm>

namespace tavi::driver {
namespace {

int32_t toCarry(int64_t value) {
    // Saturates instead of wrapping when the 64-bit value leaves int32 range.
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

PassBudget startPass(const TaviMakeSession &session) {
    PassBudget budget;
    for (uint32_t i = 0; i < session.queuedCount; i++) budget.sumRate += session.queueRate[i];
    budget.available = session.budgetCarry + budget.sumRate;
    return budget;
}

void chargeFrame(TaviMakeSession &session, PassBudget &budget, uint32_t rate, uint32_t counted) {
    budget.available -= counted;
    // A frame of target 5000 that used 6000 moves the carry by -1000.
    session.budgetCarry = toCarry(int64_t{session.budgetCarry} + rate - counted);
}

void clampCarry(TaviMakeSession &session, int64_t sumRate) {
    // When sumRate is 0, the carry becomes 0.
    session.budgetCarry = toCarry(std::clamp<int64_t>(session.budgetCarry, -sumRate, sumRate));
}

}  // namespace tavi::driver
