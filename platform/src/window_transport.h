// What the window registry and the local socket share.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window_handles.h"

namespace qel::platform::transport {

enum class Delivery : uint32_t { Query = 0, Data = 1, Message = 2 };

// One request: to window slot `slot`, `value` being the tag or the message.
struct Request {
    Delivery kind;
    uint32_t slot;
    WindowHandle sender;
    uint32_t value;
    const void *data;
    uint32_t count;
};

// Hands a request to a window of this process (the registry's side).
bool deliverHere(const Request &request);

// Sends a request to a window of process pid and waits for its answer.
bool sendToProcess(pid_t pid, const Request &request);

// Opens this process's socket (once per process) so other processes reach
// its windows.
void listenForOtherProcesses();

}  // namespace qel::platform::transport
