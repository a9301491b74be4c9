// The bytes of a compression pass: the targets of the queued frames plus what
// earlier passes saved or overspent (budgetCarry), less what the frames of
// this pass have used.
#pragma once

#include <cstdint>

#include "tavimake.h"

namespace tavi::driver {

struct PassBudget {
    int64_t sumRate = 0;           // targets of every frame queued at the start
    int64_t available = 0;         // budgetCarry + sumRate, less the bytes counted since
    uint64_t totalComplexity = 0;  // of the queued frames not yet written
};

// sumRate and available at the start of a pass (complexities added by the
// caller).
PassBudget startPass(const TaviMakeSession &session);

// A written frame of target `rate` that used `counted` bytes: the pass has
// that much less, and budgetCarry gains rate - counted (held within 32 bits).
void chargeFrame(TaviMakeSession &session, PassBudget &budget, uint32_t rate, uint32_t counted);

// After the pass: budgetCarry into [-sumRate, +sumRate].
void clampCarry(TaviMakeSession &session, int64_t sumRate);

}  // namespace tavi::driver
