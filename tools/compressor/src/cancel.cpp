// The cancel flag and the signals that set it.
#include "cancel.h"

#include <csignal>

namespace qel::compressor {

namespace {

volatile std::sig_atomic_t cancelled = 0;

void onSignal(int) {
    cancelled = 1;
}

}  // namespace

void catchCancelSignals() {
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool cancelRequested() {
    return cancelled != 0;
}

void requestCancel() {
    cancelled = 1;
}

}  // namespace qel::compressor
