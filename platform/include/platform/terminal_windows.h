// The terminal form of the status and dialog windows. The process's form
// (terminalWindows()) reads stdin and writes stderr; tests make one over
// their own streams.
#pragma once

#include <cstdio>
#include <memory>

#include "platform/window_system.h"

namespace qel::platform {

struct TerminalStreams {
    FILE *in;            // where Enter is awaited
    FILE *out;           // where lines go
    bool inIsTerminal;   // someone can answer: otherwise nothing is awaited
    bool outIsTerminal;  // status lines are rewritten in place
};

// stdin and stderr, with what isatty says about them.
TerminalStreams processTerminal();

std::unique_ptr<WindowSystem> makeTerminalWindows(const TerminalStreams &streams);

}  // namespace qel::platform
