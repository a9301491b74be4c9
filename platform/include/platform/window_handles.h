// Windows known by number, and the data-copy hand-over between them.
//
// A handle is the owning process's id times kWindowsPerProcess plus a slot
// (1 to 511), so it fits a positive 32-bit switch value and names its
// process. A window registered with a receiver can be sent blocks of data
// (and parameterless messages): from this process the receiver runs on the
// sending thread; from another process of the same user the block travels
// through a local socket that this process opens with its first receiver,
// and the receiver runs on that socket's thread. A receiver that must work
// on a particular thread hands the block over itself.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace qel::platform {

using WindowHandle = uintptr_t;  // 0: no window

inline constexpr WindowHandle kWindowsPerProcess = 512;

// What the target of a data copy receives; data is valid during the call.
struct CopyDataBlock {
    WindowHandle sender;
    uint32_t tag;
    uint32_t count;
    const void *data;
};

class WindowReceiver {
public:
    virtual ~WindowReceiver() = default;
    virtual void receiveData(const CopyDataBlock &block) = 0;
    virtual void receiveMessage(uint32_t message) { (void)message; }
};

// A handle for a window of this process (0 when all slots are taken). The
// receiver, when given, must stay valid until unregisterWindow.
WindowHandle registerWindow(WindowReceiver *receiver = nullptr);
// Forgets the handle; once it returns, its receiver is no longer called
// (a delivery in progress on another thread is waited for).
void unregisterWindow(WindowHandle window);

// Whether the window is registered (asking its process when it is another's).
bool windowExists(WindowHandle window);
// Hands the block to the window's receiver and returns once it has been
// handled; false when the window is unknown, has no receiver or can't be
// reached within 30 seconds.
bool sendCopyData(WindowHandle target, const CopyDataBlock &block);
// The same for a message without parameters.
bool sendWindowMessage(WindowHandle target, uint32_t message);

// This copy's table of windows, for the library that publishes it to the
// whole process as QELWindowTable (every copy of this code in the process
// then works on that one table).
const void *windowTableOfThisCopy();

// The process that owns a handle.
inline pid_t processOfWindow(WindowHandle window) {
    return static_cast<pid_t>(window / kWindowsPerProcess);
}

}  // namespace qel::platform
